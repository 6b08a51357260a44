// quillmoth: the game and its command-line tools.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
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
    "             [--level N] (game scene: start play at level N, -1 a new game)\n"
    "  check      load content files strictly and report every problem\n"
    "             [FILES...] (default: the project file, every scene and prefab)\n"
    "  query      run one physics query on a scene and print the hits as JSON\n"
    "             --scene PATH --query JSON\n"
    "  prove      play a replay as sim does and fail (exit 1) unless it reaches the next\n"
    "             level's respawn point (the last level: the ending) without dying, with the\n"
    "             same trace every run\n"
    "             --level N --input FILE.json [--scene S (1)] [--goal auto|level|ending]\n"
    "             [--frames N (the script's end and 10 s)] [--runs N (2)]\n"
    "  solve      search macro-moves (runs, waits, jumps of several holds, dashes, climbs)\n"
    "             over the simulation for a script that proves a level, and write it\n"
    "             --level N --out FILE.json [--scene S (1)] [--goal auto|level|ending]\n"
    "             [--seconds S (300)] [--max-states N (200000)] [--max-kept N (64)]\n"
    "             [--max-play-seconds S (180)] [--jobs N (2)] [--backend fork|replay]\n"
    "  map        draw a level from the side at a small scale: ground, water, ladders,\n"
    "             mechanisms, hazards, triggers, the start, the respawn points, the goal\n"
    "             --level N --out FILE.png|FILE.txt [--scene S (1)] [--scale CELLS_A_UNIT]\n"
    "  --screenshot PATH --frames N [--scene S] [--input SCRIPT.json] [--level N]\n"
    "             render N frames in a window, save the last one as a PNG and exit\n"
    "  --record FILE.json [--scene S] [--level N] [--frames N] [--trace FILE.jsonl]\n"
    "             play in the window and write the session's input as an input script\n"
    "  --replay FILE.json [--scene S] [--level N] [--frames N] [--trace FILE.jsonl]\n"
    "             play an input script back in the window, exactly as sim plays it\n"
    "  --help     show this text\n";

// Picks the command from the first argument and returns its exit status. `sim --scene 1` hands
// runSimCommand just `--scene 1`. An empty list, or a first argument that starts with `--` and
// matches nothing here, falls through to the window command, which gets the full list because that
// first argument is one of its own options.
int runCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    if (!args.empty()) {
        const std::string& command = args.front();
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (command == "sim") return runSimCommand(rest, hooks);
        if (command == "check") return runCheckCommand(rest, hooks);
        if (command == "query") return runQueryCommand(rest, hooks);
        if (command == "prove") return runProveCommand(rest, hooks);
        if (command == "map") return runMapCommand(rest, hooks);
        if (command == "solve") return runSolveCommand(rest, hooks);
        // Gets `args` and not `rest`: runWriteIcon counts its own name as the first entry.
        if (command == "--write-icon") return runWriteIcon(args);
        // rfind from position 0 can only match at the start, so this is a prefix test. `simm` is
        // refused here with status 2, while `--frames` goes on to the window command.
        if (command.rfind("--", 0) != 0) return failCommand("unknown command '" + command + "' (see --help)");
    }
    return runWindowCommand(args, hooks);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qm::RuntimeHooks hooks;
    // Both registrations run before dispatch, since the commands get the hooks as const and look
    // up launch options such as `--level` in them.
    qm::registerEngine(hooks);
    registerGame(hooks);
    int status = runCommand(args, hooks);
    // Output that did not reach its file (a full disk) is a failure, not a short success.
    errno = 0;
    // Commands write through both std::cout and printf. With the default syncing of the two, text
    // from std::cout can still sit in stdout's buffer, so std::cout is flushed first and stdout
    // after it.
    std::cout.flush();
    // ferror also catches a write that failed earlier, while the command ran, when this last flush
    // has nothing left to do. errno can then still be 0, and the reason falls back to "write
    // error".
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::string reason = errno ? std::strerror(errno) : "write error";
        // Replaces the command's own status: a `prove` that ended with 1 exits with 2 when its
        // verdict could not be written.
        return failCommand("cannot write the output: " + reason);
    }
    return status;
}
