// quillmoth prove: a replay reaches its level's goal without dying, the same way every run.
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/errors_only_log.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/levels/replay_proof.h"

namespace {

// `frames` stays -1 until `--frames` is given, and runProveCommand then works out a length from
// the script. Two runs are the fewest that compare anything: with `--runs 1` only the goal is
// tested, not that the play repeats.
struct ProveArgs {
    std::string scene = "1";
    std::string level;
    std::string input;
    std::string goal = "auto";
    long long frames = -1;
    long long runs = 2;
};

// Returns the first problem as text, or an empty string. The word after `--goal` is taken
// unchecked, because LevelGoal::parse judges it later together with the level number.
std::string parseProve(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks, ProveArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        std::string problem;
        if (takeSceneOrLevel(args, i, hooks, out.scene, out.level, problem)) {
            if (!problem.empty()) return problem;
        } else if (a == "--input") {
            if (!takeValue(args, i, v) || v.empty()) return "--input needs the replay's input script";
            out.input = v;
        } else if (a == "--goal") {
            if (!takeValue(args, i, v)) return "--goal needs level, ending or auto";
            out.goal = v;
        } else if (a == "--frames") {
            if (!takeValue(args, i, v) || !parseWholeArgument(v, 1, kMaxFramesArgument, out.frames))
                return "--frames needs a whole number of frames, at least 1";
        } else if (a == "--runs") {
            if (!takeValue(args, i, v) || !parseWholeArgument(v, 1, 10, out.runs))
                return "--runs needs a whole number from 1 to 10";
        } else {
            return "prove: unknown option '" + a + "' (see --help)";
        }
    }
    if (out.level.empty() || out.input.empty()) return "prove needs --level N and --input SCRIPT.json";
    return {};
}

std::string place(const ReplayRun& run) {
    // snprintf cuts the text to fit the buffer, so a huge coordinate shortens the line and does
    // not overrun it.
    char text[96];
    std::snprintf(text, sizeof text, "at x %.2f y %.2f in level %d", run.endPlace.x, run.endPlace.y, run.endLevel);
    return text;
}

// Why a run does not prove its level, in one line.
std::string failure(const ReplayRun& run) {
    // A negative frame means no death; frame 0 is a real one.
    if (run.deathFrame >= 0) {
        std::string why = "dies in frame " + std::to_string(run.deathFrame) + " " + place(run);
        if (!run.deathCause.empty()) why += " (" + run.deathCause + ")";
        return why + ", before reaching " + run.goal;
    }
    return "never reaches " + run.goal + " in " + std::to_string(run.frames) + " frames; it ends " + place(run);
}

// Runs the replay `runs` times; the exit status.
int proveRuns(const qm::SimOptions& sim, const LevelGoal& goal, long long runs, const std::string& what,
              const qm::RuntimeHooks& hooks) {
    std::string message;
    ReplayRun first;
    for (long long i = 0; i < runs; ++i) {
        ReplayRun run;
        // A replay that cannot be run at all gives status 2; one that runs but does not prove the
        // level gives 1. Either ends the loop at once, without the remaining runs.
        if (!runReplay(sim, goal, hooks, run, message)) return failCommand(what + ": " + message);
        if (!run.passed()) {
            std::printf("prove: %s: %s\n", what.c_str(), failure(run).c_str());
            return 1;
        }
        // The first run is the reference and each later one is compared with it, not with its
        // neighbour. The message counts from 1, so a mismatch at `i` = 1 is reported as run 2.
        if (i == 0) first = run;
        else if (run.hash != first.hash || run.frames != first.frames) {
            std::printf("prove: %s: run %lld plays differently from the first (trace %016" PRIx64 " in %" PRId64
                        " frames against %016" PRIx64 " in %" PRId64 ")\n",
                        what.c_str(), i + 1, run.hash, run.frames, first.hash, first.frames);
            return 1;
        }
    }
    // Reached only when each run passed and matched. parseProve refuses fewer than one run, so
    // `first` has been filled.
    std::printf("prove: %s: reaches %s in frame %" PRId64 " (%.2f s of play) without dying; %lld run%s, trace %016" PRIx64
                "\n",
                what.c_str(), first.goal.c_str(), first.goalFrame, first.goalTime, runs, runs == 1 ? "" : "s alike",
                first.hash);
    return 0;
}

}  // namespace

int runProveCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    ProveArgs options;
    if (std::string problem = parseProve(args, hooks, options); !problem.empty()) return failCommand(problem);
    std::string message;
    qm::InputScript script;
    // Loaded here for its last frame, and so that a bad script fails before a simulation starts;
    // the runs themselves are given the path through sim.inputScript.
    if (!script.load(options.input, hooks, message)) return failCommand(message);
    int level = 0;
    std::from_chars(options.level.data(), options.level.data() + options.level.size(), level);
    LevelGoal goal;
    if (!LevelGoal::parse(options.goal, level, goal, message)) return failCommand(message);

    qm::SimOptions sim;
    sim.scene = options.scene;
    // The level goes to the simulation as text, as an option on the command line would, while the
    // parsed number above serves the goal.
    sim.launchValues = {{"--level", options.level}};
    sim.inputScript = options.input;
    // An accepted `--frames` is at least 1, so anything else means it was not given.
    sim.frames = options.frames > 0 ? options.frames : replayFrames(script.lastFrame());
    const std::string what = options.input + ": level " + options.level + " of scene " + options.scene;

    // Lives until the return, so it covers all the runs; stdout still carries the verdict.
    ErrorsOnlyLog quiet;
    return proveRuns(sim, goal, options.runs, what, hooks);
}
