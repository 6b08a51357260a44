#pragma once

#include <deque>

#include "engine/runtime/branch_pool.h"
#include "engine/runtime/scripted_run.h"

namespace qm {

// Every branch in a fresh world that plays its whole script from the start, one at a time:
// no kept states and no other processes, so each request costs the scene's load and every
// frame before it. The portable fallback, and the measure of what keeping states saves.
// Each run gets fresh stored settings in its own folder under the start's.
class ReplayedBranchPool final : public BranchPool {
public:
    ReplayedBranchPool(RunStart start, const RuntimeHooks& hooks, ScriptedRun::Settle settle = {}, int warmUp = 0)
        : start_(std::move(start)), hooks_(hooks), settle_(std::move(settle)), warmUp_(warmUp) {}

    bool keepsBranches() const override { return false; }
    void submit(BranchRequest request) override { queue_.push_back(std::move(request)); }
    // Runs every queued request.
    std::vector<BranchResult> collect(int timeoutMs) override;
    void release(int) override {}
    int pending() const override { return static_cast<int>(queue_.size()); }
    int keptCount() const override { return 0; }

private:
    BranchResult runOne(const BranchRequest& request);

    RunStart start_;
    const RuntimeHooks& hooks_;
    ScriptedRun::Settle settle_;
    int warmUp_;  // frames without input before a request's frame 0
    std::deque<BranchRequest> queue_;
    int runs_ = 0;
};

}  // namespace qm
