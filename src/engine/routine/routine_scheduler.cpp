/*
 * Drives coroutine routines and delayed calls from the points of the frame where the resume
 * functions are called. Each co_await passes through await_transform, which packs the wait into a
 * WaitState; beginWait then stores it in the promise with an absolute deadline. The resume
 * functions pick the entries whose wait is over, resume runs one up to its next suspension, and
 * finish destroys an ended one and wakes a parent waiting for it. From adopt on, the scheduler
 * owns the coroutine handles, and code refers to them by id, since entries may vanish while
 * routine code runs.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/time.h"
#include "engine/log/log.h"

namespace qm {

namespace {
// Waits are given in float seconds while clocks add up in double: allow the rounding of
// one float so a 0.1 s wait ends on the frame that reaches 0.1 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// --- awaiters -----------------------------------------------------------------

void Routine::Awaiter::await_suspend(Handle h) noexcept {
    // `until` is still a duration here; beginWait adds the clock. The scheduler pointer is set by
    // adopt before the first resume, so it is there by the time a routine body can wait.
    auto& promise = h.promise();
    promise.scheduler->beginWait(promise.id, state);
}

// Runs the child's first stretch while the parent is already suspended. The parent's wait is still
// None during that stretch, so a child that ends at once does not make finish resume the parent;
// returning false does that instead. Setting the Child wait before startChild would resume the
// parent twice.
bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& promise = parent.promise();
    Handle owned = std::exchange(child, {});
    std::uint64_t childId = promise.scheduler->startChild(promise.id, owned);
    if (childId == 0) return false;  // finished at once: go straight on
    promise.wait = {RoutineWait::Child, 0.0, {}, childId};
    return true;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to learn its type. Nothing leaves this function, so the coroutine goes on to
        // its final suspend and resume cleans it up; a waiting parent continues as after a normal
        // end.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine stopped by an exception");
    }
    finished = true;
}

Routine::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
    return {{RoutineWait::GameTime, static_cast<double>(w.seconds), {}, 0}};
}
Routine::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    return {{RoutineWait::RealTime, static_cast<double>(w.seconds), {}, 0}};
}
Routine::Awaiter Routine::promise_type::await_transform(NextFrame) { return {{RoutineWait::Frame, 0.0, {}, 0}}; }
Routine::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    return {{RoutineWait::EndOfFrame, 0.0, {}, 0}};
}
Routine::Awaiter Routine::promise_type::await_transform(NextPhysicsStep) {
    return {{RoutineWait::PhysicsStep, 0.0, {}, 0}};
}
Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    return {{RoutineWait::Until, 0.0, std::move(w.condition), 0}};
}
// The release is needed: the parameter's destructor would otherwise destroy the child's frame
// before it is started.
Routine::ChildAwaiter Routine::promise_type::await_transform(Routine child) { return {child.release()}; }
// Polls instead of linking the two routines. A handle that is invalid or already finished still
// costs a wait until the next frame's check.
Routine::Awaiter Routine::promise_type::await_transform(RoutineHandle other) {
    RoutineScheduler* s = scheduler;
    return {{RoutineWait::Until, 0.0, [s, other] { return !s->isRunning(other); }, 0}};
}

// --- scheduler --------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    // Destroying a suspended frame runs the destructors of its locals.
    for (auto& [id, entry] : entries_) entry.handle.destroy();
}

// Takes ownership of the handle. Scheduler and id must be in the promise before the first resume,
// because the awaiters read them. Ids start at 1, so a parent of 0 means none.
std::uint64_t RoutineScheduler::adopt(const Component* owner, Routine::Handle handle, std::uint64_t parent) {
    std::uint64_t id = nextId_++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    entries_[id] = Entry{handle, owner, parent, time_.frameCount(), false};
    return id;
}

RoutineHandle RoutineScheduler::start(const Component* owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    std::uint64_t id = adopt(owner, handle, 0);
    resume(id);
    // A routine that ended within its first stretch gives back an invalid handle.
    return {entries_.count(id) ? id : 0};
}

std::uint64_t RoutineScheduler::startChild(std::uint64_t parentId, Routine::Handle child) {
    auto parent = entries_.find(parentId);
    // The child inherits the parent's owner, so stopAllOf reaches both.
    const Component* owner = parent != entries_.end() ? parent->second.owner : nullptr;
    std::uint64_t id = adopt(owner, child, parentId);
    resume(id);
    auto it = entries_.find(id);
    if (it == entries_.end()) return 0;
    return id;
}

void RoutineScheduler::beginWait(std::uint64_t id, const Routine::WaitState& state) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Routine::WaitState w = state;
    if (w.kind == RoutineWait::GameTime) w.until += time_.timeAsDouble();
    if (w.kind == RoutineWait::RealTime) w.until += time_.realtimeAsDouble();
    it->second.handle.promise().wait = std::move(w);
    it->second.waitFrame = time_.frameCount();
}

void RoutineScheduler::resume(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Routine::Handle h = it->second.handle;
    stack_.push_back(id);
    // With the wait cleared, ready refuses this routine while it runs, so a nested resume pass
    // cannot enter it again.
    h.promise().wait = {};
    h.resume();
    stack_.pop_back();
    it = entries_.find(id);
    if (it == entries_.end()) return;
    // A stop requested during the run takes effect here, as a coroutine may be destroyed only
    // while suspended.
    if (h.promise().finished || it->second.stopRequested) finish(id);
}

// The entry is erased before the parent resumes, so the parent already sees this routine as gone.
// It continues at once, in the same call, if its wait names exactly this id.
void RoutineScheduler::finish(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    std::uint64_t parent = it->second.parent;
    bool stopped = it->second.stopRequested;
    it->second.handle.destroy();
    entries_.erase(it);
    auto p = entries_.find(parent);
    if (p != entries_.end() && !p->second.stopRequested && !stopped &&
        p->second.handle.promise().wait.kind == RoutineWait::Child && p->second.handle.promise().wait.child == id) {
        resume(parent);
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    it->second.stopRequested = true;
    // A routine that is being resumed is finished once it has suspended again.
    if (std::find(stack_.begin(), stack_.end(), handle.id) != stack_.end()) return;
    finish(handle.id);
}

void RoutineScheduler::stopAllOf(const Component* owner) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, entry] : entries_)
        if (entry.owner == owner) {
            // Marked in a first pass, so none of them counts as running while the others are torn
            // down. The ids are copied because stop erases from the map.
            entry.stopRequested = true;
            ids.push_back(id);
        }
    for (std::uint64_t id : ids) stop({id});
}

void RoutineScheduler::stopAll() {
    std::vector<std::uint64_t> ids;
    for (auto& [id, entry] : entries_) {
        entry.stopRequested = true;
        ids.push_back(id);
    }
    for (std::uint64_t id : ids) stop({id});
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.id);
    return it != entries_.end() && !it->second.stopRequested;
}

bool RoutineScheduler::ready(const Entry& entry, RoutineWait phase) const {
    const Routine::WaitState& w = entry.handle.promise().wait;
    if (entry.stopRequested) return false;
    // These two phases ignore waitFrame: an EndOfFrame wait begun in this frame's update ends in
    // this same frame.
    switch (phase) {
        case RoutineWait::PhysicsStep: return w.kind == RoutineWait::PhysicsStep;
        case RoutineWait::EndOfFrame: return w.kind == RoutineWait::EndOfFrame;
        default: break;
    }
    // Per-frame waits begun in this frame are first looked at in the next one.
    if (entry.waitFrame >= time_.frameCount()) return false;
    switch (w.kind) {
        case RoutineWait::Frame: return true;
        // 0.1f is about 0.1000000015 as a double, so without the slack a clock at 0.1 would miss
        // it by a frame.
        case RoutineWait::GameTime: return time_.timeAsDouble() + kTimeSlack >= w.until;
        case RoutineWait::RealTime: return time_.realtimeAsDouble() + kTimeSlack >= w.until;
        case RoutineWait::Until: return !w.condition || w.condition();
        // A Child wait is never polled; finish ends it.
        default: return false;
    }
}

// Collects ids first, then tests each again before resuming, since an earlier resume may have
// stopped it or changed what it waits for. Routines started meanwhile are not in the list. A
// WaitUntil condition that holds is therefore called twice.
template <class Pred>
void RoutineScheduler::resumeWhere(Pred eligible) {
    // Taken out while in use: a resume that comes back here gets a list of its own.
    std::vector<std::uint64_t> ids;
    ids.swap(readyScratch_);
    ids.clear();
    for (const auto& [id, entry] : entries_)
        if (eligible(entry)) ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = entries_.find(id);
        if (it != entries_.end() && eligible(it->second)) resume(id);
    }
    ids.swap(readyScratch_);
}

void RoutineScheduler::resumeAfterPhysicsStep() {
    resumeWhere([this](const Entry& e) { return ready(e, RoutineWait::PhysicsStep); });
}

void RoutineScheduler::resumeAtEndOfFrame() {
    resumeWhere([this](const Entry& e) { return ready(e, RoutineWait::EndOfFrame); });
}

void RoutineScheduler::resumeAfterUpdate() {
    resumeWhere([this](const Entry& e) { return ready(e, RoutineWait::Frame); });

    std::vector<std::uint64_t> due;
    due.swap(dueScratch_);
    due.clear();
    for (const Invoke& inv : invokes_)
        if (inv.due <= time_.timeAsDouble() + kTimeSlack) due.push_back(inv.id);
    for (std::uint64_t id : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [id](const Invoke& i) { return i.id == id; });
        if (it == invokes_.end()) continue;
        // Copied, and the list updated before the call, because the function may add or cancel
        // invokes, itself included.
        std::function<void()> fn = it->fn;
        if (it->repeatRate > 0.0f)
            it->due += it->repeatRate;
        else
            invokes_.erase(it);
        fn();
    }
    due.swap(dueScratch_);
}

// The delay is in game time, and a repeatRate of 0 or less means a single call. Even with no delay
// the function waits for resumeAfterUpdate.
InvokeHandle RoutineScheduler::invoke(const Component* owner, std::function<void()> fn, float delay, float repeatRate) {
    std::uint64_t id = nextId_++;
    invokes_.push_back({id, owner, std::move(fn), time_.timeAsDouble() + delay, repeatRate});
    return {id};
}

void RoutineScheduler::cancel(InvokeHandle handle) {
    std::erase_if(invokes_, [&](const Invoke& i) { return i.id == handle.id; });
}

void RoutineScheduler::cancelAllOf(const Component* owner) {
    std::erase_if(invokes_, [&](const Invoke& i) { return i.owner == owner; });
}

bool RoutineScheduler::hasInvokes(const Component* owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& i) { return i.owner == owner; });
}

}  // namespace qm
