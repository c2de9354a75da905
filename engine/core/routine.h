#pragma once

#include <exception>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class RoutineScheduler;

// A resumable sequence run by a component: a C++20 coroutine that waits seconds or a frame
// between its steps, e.g. `co_await wait(0.05f)` or `co_await nextFrame()`.
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        enum class Wait { None, Seconds, Frame } wait = Wait::None;
        double waitStart = 0;
        double waitLength = 0;
        long waitFrame = 0;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Created suspended: the scheduler runs it to its first wait as soon as it is started.
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // No exceptions cross the frame loop.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Suspends the routine until `seconds` of scene time have passed (at the earliest the next frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) {
    return WaitSeconds{seconds};
}
inline NextFrame nextFrame() {
    return NextFrame{};
}

}  // namespace engine
