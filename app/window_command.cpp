#include <cstdio>

#include "app/commands.h"
#include "engine/runtime/headless_runner.h"

// Until the window exists: run the sample scene headless and say so.
int runWindowCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    if (!args.empty()) return failCommand("unknown option '" + args.front() + "' (see --help)");
    std::fprintf(stderr, "quillmoth: no window yet; running the sample scene headless for 10 seconds\n");
    qm::SimOptions options;
    options.scene = "scenes/sample.json";
    options.frames = 600;
    std::string message;
    if (qm::runHeadless(options, hooks, message) != 0) return failCommand(message);
    std::fprintf(stderr, "quillmoth: sample scene ran 600 frames\n");
    return 0;
}
