#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace qm {

class RoutineScheduler;

// Awaitables for routines.
struct WaitSeconds {  // game seconds: scaled by the time scale, frozen at scale 0
    float seconds;
};
struct WaitRealSeconds {  // real seconds: unaffected by time scale and pause
    float seconds;
};
struct NextFrame {};        // resumes after the next frame's updates
struct EndOfFrame {};       // resumes at the end of this frame, after rendering
struct NextPhysicsStep {};  // resumes after the next physics step's physics stage
struct WaitUntil {          // checked once per frame after the updates
    std::function<bool()> condition;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

struct InvokeHandle {
    std::uint64_t id = 0;
    bool valid() const { return id != 0; }
};

enum class RoutineWait { None, GameTime, RealTime, Frame, EndOfFrame, PhysicsStep, Until, Child };

// A timed sequence written as a C++20 coroutine:
//   Routine Fader::fade() { for (...) { ...; co_await NextFrame{}; } }
// Start it with Component::startRoutine; it does nothing until started.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitState {
        RoutineWait kind = RoutineWait::None;
        double until = 0.0;
        std::function<bool()> condition;
        std::uint64_t child = 0;
    };

    struct Awaiter {
        WaitState state;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitState wait;
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;
        bool finished = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitRealSeconds w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(EndOfFrame);
        Awaiter await_transform(NextPhysicsStep);
        Awaiter await_transform(WaitUntil w);
        // Runs another routine to its end (owned by the same component) and then goes on.
        ChildAwaiter await_transform(Routine child);
        Awaiter await_transform(RoutineHandle other);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace qm
