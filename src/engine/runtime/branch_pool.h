#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// One piece of play for a search: from a kept end state (or the start), run an input
// script for some frames.
struct BranchRequest {
    int ticket = 0;
    int from = -1;         // a kept branch, or BranchPool::kFromStart
    std::string script;    // {"events": [...]}, frames counted from `from`
    std::int64_t frames = 0;
    // Above `frames`: go on (with the input as it stands) until the pool's settle rule holds.
    std::int64_t maxFrames = 0;
    bool keep = false;     // keep the end state to branch from again
};

struct BranchResult {
    int ticket = 0;
    bool ok = false;
    int kept = -1;         // the kept end state, or -1
    std::int64_t frames = 0;  // frames run
    std::string line;      // the trace line at the end (as `sim --trace` writes it)
    std::string error;
};

// Where a search runs its branches. Requests may run concurrently; results come back
// through `collect` in the order they finish. A pool is made with its settle rule (see
// ScriptedRun::run), which ends a request between `frames` and `maxFrames`.
class BranchPool {
public:
    static constexpr int kFromStart = -1;

    virtual ~BranchPool() = default;
    // Whether end states can be kept (otherwise every request starts from the start).
    virtual bool keepsBranches() const = 0;
    virtual void submit(BranchRequest request) = 0;
    // Waits up to `timeoutMs` for at least one result (0: only what is already done).
    virtual std::vector<BranchResult> collect(int timeoutMs) = 0;
    // Forgets a kept end state.
    virtual void release(int kept) = 0;
    // Requests submitted and not yet collected.
    virtual int pending() const = 0;
    // End states kept now.
    virtual int keptCount() const = 0;
};

}  // namespace qm
