#pragma once
#include <coroutine>
#include <functional>
#include <utility>

#include "engine/core/time.h"

namespace engine {

/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until, Child };

/// A timed routine: a C++20 coroutine that a component starts with `StartRoutine`. Inside it,
/// `co_await NextFrame{}`, `co_await WaitSeconds{1.5f}`, `co_await EndOfFrame{}`,
/// `co_await WaitUntil{[&]{ return done; }}` or `co_await SomeOtherRoutine()`.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;  // seconds, game clock, for WaitKind::Seconds
        long waitFrame = 0;   // the frame a Seconds wait began in; it never ends in that frame
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        const Time* time = nullptr;  // the engine's clock, set by the runner

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = Release();
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Resume on the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

/// Resume on the routine pass of the frame nearest to `seconds` of game time later (a tie goes
/// to the later frame), and never
/// in the frame it began: 0.05 s at 60 frames a second is always exactly 3 frames, even when a
/// measured frame time jitters a little around 1/60 s.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Seconds;
        p.wakeTime = (p.time ? p.time->time : 0) + seconds;
        p.waitFrame = p.time ? p.time->frameCount : 0;
    }
    void await_resume() const noexcept {}
};

/// Resume after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

/// Resume on the first routine pass at which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

/// Names a started routine so it can be stopped. Stopping an ended routine does nothing.
struct RoutineHandle {
    unsigned long id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
