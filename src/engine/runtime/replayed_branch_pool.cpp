/*
 * Queues requests and plays them when collect() is called. For each one runOne() starts a run of
 * its own, plays the warm-up and then the script, and returns the last trace line as the result.
 */
#include "engine/runtime/replayed_branch_pool.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/runtime/input_script.h"

namespace qm {

BranchResult ReplayedBranchPool::runOne(const BranchRequest& request) {
    BranchResult result;
    result.ticket = request.ticket;
    if (request.from != kFromStart) {
        result.error = "this pool keeps no states to start from";
        return result;
    }
    InputScript script;
    const nlohmann::json events = nlohmann::json::parse(request.script, nullptr, false);
    if (!script.loadJson(events, "branch", hooks_, result.error)) return result;
    // Each run starts from fresh stored settings, as a proof run does: what one branch stored
    // (progress) must not change where the next one starts.
    RunStart start = start_;
    if (!start.settingsDir.empty()) start.settingsDir /= "run" + std::to_string(runs_++);
    {
        // The inner block ends the run before its settings folder is removed below.
        std::unique_ptr<ScriptedRun> run = ScriptedRun::start(start, hooks_, result.error);
        if (run) {
            // The warm-up is a separate call, so its frames are not counted in result.frames.
            run->run(InputScript{}, warmUp_);
            result.frames = run->run(script, request.frames, request.maxFrames, settle_);
            result.line = run->lastLine();
            result.ok = true;
        }
    }
    std::error_code ignored;
    if (!start.settingsDir.empty()) std::filesystem::remove_all(start.settingsDir, ignored);
    return result;
}

// The timeout is ignored: the call returns once the queue is empty, and a request leaves it after
// it was played.
std::vector<BranchResult> ReplayedBranchPool::collect(int) {
    std::vector<BranchResult> out;
    while (!queue_.empty()) {
        out.push_back(runOne(queue_.front()));
        queue_.pop_front();
    }
    return out;
}

}  // namespace qm
