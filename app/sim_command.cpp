/*
 * Turns the arguments of sim into qm::SimOptions and has qm::runHeadless play the scene. The loop
 * reads one option at a time, and the first bad one ends the command through failCommand before
 * anything runs. An option not known here is looked up in the hooks, which lets the game add its
 * own.
 */
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"

// Returns 0 only when runHeadless does; any other status is replaced by what failCommand returns.
int runSimCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    qm::SimOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        double number = 0;
        if (a == "--strict") {
            options.strict = true;
        } else if (a == "--scene") {
            if (!takeValue(args, i, options.scene)) return failCommand("--scene needs a path or build index");
        } else if (a == "--frames") {
            if (!takeValue(args, i, v) || !parseWholeArgument(v, 0, kMaxFramesArgument, options.frames))
                return failCommand("--frames needs a whole number of frames");
        } else if (a == "--frame-dt") {
            // Written as !(number > 0) so that NaN is refused too: number <= 0 would be false for
            // it. Exactly 1 is accepted.
            if (!takeValue(args, i, v) || !parseNumberArgument(v, number) || !(number > 0) || number > 1)
                return failCommand("--frame-dt needs seconds per frame, above 0 and at most 1");
            options.frameDt = number;
        } else if (a == "--input") {
            if (!takeValue(args, i, options.inputScript)) return failCommand("--input needs a script file");
        } else if (a == "--trace") {
            if (!takeValue(args, i, options.traceFile)) return failCommand("--trace needs a file");
        } else if (a == "--log") {
            if (!takeValue(args, i, options.logFile)) return failCommand("--log needs a file");
        } else if (a == "--settings-dir") {
            if (!takeValue(args, i, options.settingsDir)) return failCommand("--settings-dir needs a directory");
        } else if (const qm::LaunchOption* game = hooks.findLaunchOption(a)) {
            std::string error;
            if (!takeValue(args, i, v)) return failCommand(a + " needs " + game->valueName);
            if (!game->validate(v, error)) return failCommand(error);
            // Kept in the order given; an option given twice is in the list twice.
            options.launchValues.emplace_back(a, v);
        } else {
            return failCommand("sim: unknown option '" + a + "' (see --help)");
        }
    }
    // Checked after the loop because --scene may stand anywhere among the arguments.
    if (options.scene.empty()) return failCommand("sim needs --scene PATH|INDEX");
    std::string message;
    int status = qm::runHeadless(options, hooks, message);
    if (status != 0) return failCommand(message);
    return 0;
}
