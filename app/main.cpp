// quillmoth: the game and its command-line tools.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/runtime/content_checker.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/game_registration.h"

namespace {

const char* kUsage =
    "usage: quillmoth [COMMAND] [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  (none)     start the game\n"
    "  sim        run a scene headless\n"
    "             --scene PATH|INDEX [--frames N] [--frame-dt S] [--input SCRIPT.json]\n"
    "             [--trace FILE.jsonl] [--log FILE] [--settings-dir DIR] [--strict]\n"
    "  check      load content files strictly and report every problem\n"
    "             [FILES...] (default: the project file, every scene and prefab)\n"
    "  --help     show this text\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "quillmoth: %s\n", message.c_str());
    return 2;
}

bool parseNumber(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

int runSim(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    qm::SimOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        double number = 0;
        if (a == "--strict") {
            options.strict = true;
        } else if (a == "--scene") {
            if (!value(options.scene)) return fail("--scene needs a path or build index");
        } else if (a == "--frames") {
            if (!value(v) || !parseNumber(v, number) || number < 0 || number != static_cast<long long>(number))
                return fail("--frames needs a whole number of frames");
            options.frames = static_cast<long long>(number);
        } else if (a == "--frame-dt") {
            if (!value(v) || !parseNumber(v, number) || !(number > 0) || number > 1)
                return fail("--frame-dt needs seconds per frame, above 0 and at most 1");
            options.frameDt = number;
        } else if (a == "--input") {
            if (!value(options.inputScript)) return fail("--input needs a script file");
        } else if (a == "--trace") {
            if (!value(options.traceFile)) return fail("--trace needs a file");
        } else if (a == "--log") {
            if (!value(options.logFile)) return fail("--log needs a file");
        } else if (a == "--settings-dir") {
            if (!value(options.settingsDir)) return fail("--settings-dir needs a directory");
        } else {
            return fail("sim: unknown option '" + a + "' (see --help)");
        }
    }
    if (options.scene.empty()) return fail("sim needs --scene PATH|INDEX");
    std::string message;
    int status = qm::runHeadless(options, hooks, message);
    if (status != 0) return fail(message);
    return 0;
}

int runCheck(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    for (const auto& a : args)
        if (a.rfind("--", 0) == 0) return fail("check: unknown option '" + a + "'");
    int problems = qm::checkContent(args, qm::defaultContentDir(), hooks, std::cout);
    if (problems > 0) return fail(std::to_string(problems) + " problem" + (problems == 1 ? "" : "s") + " found");
    return 0;
}

int runDefault(const qm::RuntimeHooks& hooks) {
    std::fprintf(stderr, "quillmoth: no window yet; running the sample scene headless for 10 seconds\n");
    qm::SimOptions options;
    options.scene = "scenes/sample.json";
    options.frames = 600;
    std::string message;
    int status = qm::runHeadless(options, hooks, message);
    if (status != 0) return fail(message);
    std::fprintf(stderr, "quillmoth: sample scene ran 600 frames\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qm::RuntimeHooks hooks;
    qm::registerEngine(hooks);
    registerGame(hooks);

    if (args.empty()) return runDefault(hooks);
    const std::string command = args.front();
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "sim") return runSim(rest, hooks);
    if (command == "check") return runCheck(rest, hooks);
    return fail("unknown command '" + command + "' (see --help)");
}
