/*
 * Options are refused and the content directory is located before the checker runs with std::cout
 * as its output; its count of problems then decides the exit status, 2 for one or more and 0 for
 * none.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/runtime/content_checker.h"
#include "engine/runtime/content_location.h"

int runCheckCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    for (const auto& a : args)
        if (a.rfind("--", 0) == 0) return failCommand("check: unknown option '" + a + "'");
    std::filesystem::path content;
    std::string message;
    if (!qm::ContentLocator::locate(content, message)) return failCommand(message);
    int problems = qm::checkContent(args, content, hooks, std::cout);
    if (problems > 0) return failCommand(std::to_string(problems) + " problem" + (problems == 1 ? "" : "s") + " found");
    return 0;
}
