#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/runtime/content_checker.h"
#include "engine/runtime/headless_runner.h"

int runCheckCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    for (const auto& a : args)
        if (a.rfind("--", 0) == 0) return failCommand("check: unknown option '" + a + "'");
    int problems = qm::checkContent(args, qm::defaultContentDir(), hooks, std::cout);
    if (problems > 0) return failCommand(std::to_string(problems) + " problem" + (problems == 1 ? "" : "s") + " found");
    return 0;
}
