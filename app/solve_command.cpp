// quillmoth solve: a search bot that finds an input script completing a level.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/errors_only_log.h"
#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/runtime/forked_branch_pool.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/macro_search.h"
#include "engine/runtime/replayed_branch_pool.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/scratch_folder.h"
#include "engine/runtime/scripted_run.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/level_search_rules.h"
#include "game/levels/replay_proof.h"

namespace {

// The command line of solve, with the values used for options left out. level and out start empty
// and parseSolve refuses them empty, so solveLevel can count on both.
struct SolveArgs {
    std::string scene = "1";
    std::string level;
    std::string out;
    // Kept as text here: parseSolve takes any value, and LevelGoal::parse judges it in
    // runSolveCommand.
    std::string goal = "auto";
    // parseSolve lets only "fork" and "replay" in, which is why solveLevel can take anything but
    // "fork" as replay.
    std::string backend = "fork";
    // Passed to the fork backend only; replay does not use it.
    int jobs = 2;
    qm::SearchLimits limits;
};

// Returns an empty string when the arguments are fine, else the message. Fields are filled as the
// options are read, so after an error the struct is half filled and not for use.
std::string parseSolve(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks, SolveArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        long long whole = 0;
        double number = 0.0;
        std::string problem;
        // True means the option was taken, even when its value was bad, so the problem has to be
        // looked at before going on.
        if (takeSceneOrLevel(args, i, hooks, out.scene, out.level, problem)) {
            if (!problem.empty()) return problem;
        } else if (a == "--out") {
            if (!takeValue(args, i, v) || v.empty()) return "--out needs a file for the input script";
            out.out = v;
        } else if (a == "--goal") {
            if (!takeValue(args, i, v)) return "--goal needs level, ending or auto";
            out.goal = v;
        } else if (a == "--backend") {
            if (!takeValue(args, i, v) || (v != "fork" && v != "replay")) return "--backend needs fork or replay";
            out.backend = v;
        } else if (a == "--seconds") {
            // The negated comparison also refuses NaN. The upper limit is 604800 seconds.
            if (!takeValue(args, i, v) || !parseNumberArgument(v, number) || !(number > 0) || number > 86400 * 7)
                return "--seconds needs a time limit in seconds, above 0 and at most a week";
            out.limits.seconds = number;
        } else if (a == "--max-play-seconds") {
            if (!takeValue(args, i, v) || !parseNumberArgument(v, number) || !(number > 0) || number > 3600)
                return "--max-play-seconds needs seconds of play, above 0 and at most 3600";
            // Play time is counted at 60 frames a second and the fraction is dropped: 2.5 gives
            // 150 frames, 1.99 gives 119.
            out.limits.maxFrames = static_cast<std::int64_t>(number * 60.0);
        } else if (a == "--max-states") {
            if (!takeValue(args, i, v) || !parseWholeArgument(v, 1, 50'000'000, whole))
                return "--max-states needs a whole number from 1 to 50000000";
            // The lower bound of 1 checked above keeps a negative number from turning into a huge
            // unsigned one here.
            out.limits.maxStates = static_cast<std::size_t>(whole);
        } else if (a == "--max-kept") {
            if (!takeValue(args, i, v) || !parseWholeArgument(v, 1, 4096, whole))
                return "--max-kept needs a whole number from 1 to 4096";
            out.limits.maxKept = static_cast<int>(whole);
        } else if (a == "--jobs") {
            if (!takeValue(args, i, v) || !parseWholeArgument(v, 1, 64, whole))
                return "--jobs needs a whole number from 1 to 64";
            out.jobs = static_cast<int>(whole);
        } else {
            return "solve: unknown option '" + a + "' (see --help)";
        }
    }
    if (out.level.empty() || out.out.empty()) return "solve needs --level N and --out FILE";
    return {};
}

// The scene's first frame starts every component: the search begins after it, so that no
// branch does that work again.
constexpr int kWarmUpFrames = 1;
// A branch plays one move of at most a few seconds: one that runs this long is stuck.
constexpr double kBranchSeconds = 60.0;

// Also handed to the search as its progress callback. Flushing each line shows it at once when
// stdout is a pipe or a file, where text otherwise waits for a full buffer.
void say(const std::string& line) {
    std::printf("solve: %s\n", line.c_str());
    std::fflush(stdout);
}

// The search and its proof; the exit status.
int solveLevel(SolveArgs& options, LevelGoal goal, int level, const qm::RuntimeHooks& hooks) {
    std::string message;
    ErrorsOnlyLog quiet;
    // Declared before the world and the pool, so it is destroyed after them: their settings
    // directories lie inside it.
    qm::ScratchFolder scratch;
    if (!scratch.make(message)) return failCommand(message);
    qm::RunStart start;
    start.scene = options.scene;
    start.launchValues = {{"--level", options.level}};
    start.settingsDir = scratch.path() / "settings";
    std::unique_ptr<qm::ScriptedRun> world = qm::ScriptedRun::start(start, hooks, message);
    if (!world) return failCommand(message);
    const InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world->world());
    if (!switcher || !switcher->GetLevel(level < 0 ? 0 : level))
        return failCommand("scene " + options.scene + " has no level " + options.level + " to solve");
    // Settled against the loaded level before anything else uses the goal: the place to aim at,
    // the rules, the printed text and the replay all work from this result.
    goal.kind = goal.settled(switcher);
    qm::Vec2 place;
    if (!LevelSearchRules::goalPlace(world->world(), goal, place))
        return failCommand("level " + options.level + " of scene " + options.scene + " has nothing to aim at");
    // The axis names are read while the world is still held here; below it is either moved into
    // the pool or destroyed.
    LevelSearchRules rules(goal, place, qm::InputMap::of(world->world()).axisNames());
    char aim[64];
    std::snprintf(aim, sizeof aim, " near (%.1f, %.1f), ", place.x, place.y);
    say("level " + options.level + " of scene " + options.scene + ", to " + goal.describe(switcher) + aim +
        std::to_string(rules.macros().size()) + " moves, " + options.backend + " backend");

    std::unique_ptr<qm::BranchPool> pool;
    if (options.backend == "fork") {
        // The pool takes over the world that was just checked, so world is null from here on.
        pool = std::make_unique<qm::ForkedBranchPool>(std::move(world), options.jobs, kBranchSeconds,
                                                      &LevelSearchRules::settled, kWarmUpFrames);
    } else {
        // The replay pool is built from the start settings, not from this world, so the world is
        // let go first. The switcher pointer belongs to it and must not be used after this. The
        // pool also gets a settings directory of its own, apart from the one this world used.
        world.reset();
        start.settingsDir = scratch.path() / "replays";
        pool = std::make_unique<qm::ReplayedBranchPool>(start, hooks, &LevelSearchRules::settled, kWarmUpFrames);
    }
    // The same number the pools were given, so that the search counts its frames from where the
    // branches begin.
    options.limits.startFrame = kWarmUpFrames;
    const qm::SearchResult result = qm::searchMacros(*pool, rules, options.limits, say);
    pool.reset();
    const qm::SearchStats& s = result.stats;
    char figures[256];
    std::snprintf(figures, sizeof figures, "%.1f s: %zu expanded, %zu states, %zu moves played (%lld frames), %zu deaths, %zu lost",
                  s.seconds, s.expanded, s.states, s.branches, static_cast<long long>(s.framesPlayed), s.deaths, s.lost);
    // Running out of a limit is an ordinary result: it is told through say with the figures, and
    // status 1 makes runSolveCommand clear away the file it made.
    if (!result.found) {
        say(result.reason + " after " + figures);
        return 1;
    }
    say(std::string("found after ") + figures + "; " + std::to_string(result.moves.size()) + " moves, " +
        std::to_string(result.frames) + " frames");

    // The proof: the script as sim plays it, from fresh settings.
    const std::filesystem::path candidate = scratch.path() / "found.json";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before runReplay opens it by name.
    std::ofstream(candidate) << result.script;
    qm::SimOptions sim;
    sim.scene = options.scene;
    sim.launchValues = start.launchValues;
    sim.inputScript = candidate.string();
    // The replay begins at the scene's first frame, so the warm-up comes on top of the frames
    // found: 600 found frames ask replayFrames about 601.
    sim.frames = replayFrames(result.frames + kWarmUpFrames);
    ReplayRun run;
    // False means the replay could not be carried out; a replay that ran but missed the goal is
    // told by run.passed() below.
    if (!runReplay(sim, goal, hooks, run, message)) return failCommand(message);
    if (!run.passed()) {
        say("the way found does not hold when sim plays it: it " +
            std::string(run.deathFrame >= 0 ? "dies in frame " + std::to_string(run.deathFrame) : "never gets there"));
        return 1;
    }
    // An earlier file is emptied only here, once the replay has passed, so a failed search leaves
    // its content alone.
    std::ofstream out(options.out, std::ios::trunc);
    out << result.script;
    // Closed before the test because buffered text may reach the disk only now; a full disk would
    // otherwise go unnoticed.
    out.close();
    if (!out) return failCommand("cannot write " + options.out);
    char proof[160];
    std::snprintf(proof, sizeof proof, " in frame %lld (%.2f s of play) without dying; wrote ",
                  static_cast<long long>(run.goalFrame), run.goalTime);
    say("sim reaches " + run.goal + proof + options.out);
    return 0;
}

}  // namespace

// Checks the cheap things first, in order: the arguments, the goal, then the output file. Only
// after that does the long search start.
int runSolveCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    SolveArgs options;
    if (std::string problem = parseSolve(args, hooks, options); !problem.empty()) return failCommand(problem);
    LevelGoal goal;
    std::string message;
    int level = 0;
    // The number serves to look the level up and to parse the goal; the text itself is still
    // passed on as the --level launch value.
    std::from_chars(options.level.data(), options.level.data() + options.level.size(), level);
    if (!LevelGoal::parse(options.goal, level, goal, message)) return failCommand(message);
    // The script is found after minutes of search: a place it cannot be written is found out
    // first. A file made for that and never written goes again.
    std::error_code ec;
    // Asked before the file is opened, since opening creates it and the answer would then be yes
    // every time.
    const bool existed = std::filesystem::exists(options.out, ec);
    // Append mode creates a missing file but keeps what an existing one holds.
    if (!std::ofstream(options.out, std::ios::app)) return failCommand("cannot write " + options.out);
    const int status = solveLevel(options, goal, level, hooks);
    // The error_code form does not throw on failure, so the status of the search still reaches the
    // caller.
    if (status != 0 && !existed) std::filesystem::remove(options.out, ec);
    return status;
}
