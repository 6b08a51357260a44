#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>

#include "engine/runtime/branch_pool.h"
#include "engine/runtime/scripted_run.h"

namespace qm {

// Keeps end states as processes: a branch is a copy of the process (fork) that plays its
// script from where its parent stood, reports its trace line and, when kept, waits to be
// copied again. The copy is the whole world, so a branch continues exactly as one run
// would, at the cost of the pages it changes. Requests run in parallel up to `jobs`.
//
// The pool's own world stays at the start; requests from the start are copies of this
// process. Each branch talks to the pool through one socket: it reports its process id
// and its line; a kept one then takes "branch" requests (with the new branch's socket
// passed along) until its socket closes, and then exits. A branch that dies or runs past
// `timeoutSeconds` is reported as failed (and ended). Linux only.
class ForkedBranchPool final : public BranchPool {
public:
    // `start` runs `warmUp` frames without input first: every copy from the start then
    // begins past the scene's first frame, whose start-up work it would otherwise repeat.
    ForkedBranchPool(std::unique_ptr<ScriptedRun> start, int jobs, double timeoutSeconds, ScriptedRun::Settle settle = {},
                     int warmUp = 0);
    ~ForkedBranchPool() override;
    ForkedBranchPool(const ForkedBranchPool&) = delete;
    ForkedBranchPool& operator=(const ForkedBranchPool&) = delete;

    bool keepsBranches() const override { return true; }
    void submit(BranchRequest request) override;
    std::vector<BranchResult> collect(int timeoutMs) override;
    void release(int kept) override;
    int pending() const override { return static_cast<int>(waiting_.size() + running_.size()); }
    int keptCount() const override { return static_cast<int>(kept_.size()); }

private:
    using Clock = std::chrono::steady_clock;
    struct Running {
        BranchRequest request;
        int fd = -1;
        pid_t pid = -1;
        Clock::time_point started;
    };
    struct Kept {
        int fd = -1;
        pid_t pid = -1;
    };

    void launch(BranchRequest request, std::vector<BranchResult>& out);
    void launchWaiting(std::vector<BranchResult>& out);
    // Reads what the branch on `fd` sent; false once it is finished (result in `out`).
    bool readFrom(Running& r, std::vector<BranchResult>& out);
    void endTimedOut(std::vector<BranchResult>& out);
    void reap();

    std::unique_ptr<ScriptedRun> start_;
    ScriptedRun::Settle settle_;
    int jobs_;
    double timeoutSeconds_;
    std::deque<BranchRequest> waiting_;
    std::map<int, Running> running_;  // by the pool's end of the branch's socket
    std::map<int, Kept> kept_;        // by kept id
    int nextKept_ = 0;
};

}  // namespace qm
