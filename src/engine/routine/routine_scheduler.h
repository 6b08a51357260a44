#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/routine/routine.h"

namespace qm {

class Component;
class Time;

// Runs the routines and delayed calls of one world at their points in the frame.
// Resume order is start order, so runs are reproducible.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. `owner` may be null (world-owned).
    RoutineHandle start(const Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Component* owner);
    void stopAll();
    bool isRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return entries_.size(); }

    InvokeHandle invoke(const Component* owner, std::function<void()> fn, float delay, float repeatRate);
    void cancel(InvokeHandle handle);
    void cancelAllOf(const Component* owner);
    bool hasInvokes(const Component* owner) const;

    // Called by the world's frame loop.
    void resumeAfterPhysicsStep();
    void resumeAfterUpdate();
    void resumeAtEndOfFrame();

    // Used by the awaiters.
    void beginWait(std::uint64_t id, const Routine::WaitState& state);
    std::uint64_t startChild(std::uint64_t parentId, Routine::Handle child);

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::uint64_t parent = 0;   // routine waiting for this one
        std::int64_t waitFrame = 0; // frame in which the current wait began
        bool stopRequested = false;
    };
    struct Invoke {
        std::uint64_t id;
        const Component* owner;
        std::function<void()> fn;
        double due;
        float repeatRate;
    };

    std::uint64_t adopt(const Component* owner, Routine::Handle handle, std::uint64_t parent);
    void resume(std::uint64_t id);
    void finish(std::uint64_t id);
    bool ready(const Entry& entry, RoutineWait kind) const;
    template <class Pred>
    void resumeWhere(Pred eligible);

    const Time& time_;
    std::map<std::uint64_t, Entry> entries_;
    std::vector<Invoke> invokes_;
    std::uint64_t nextId_ = 1;
    std::vector<std::uint64_t> stack_;  // routines being resumed, innermost last
    // Kept between frames so that resuming allocates nothing once they have grown.
    std::vector<std::uint64_t> readyScratch_;
    std::vector<std::uint64_t> dueScratch_;
};

}  // namespace qm
