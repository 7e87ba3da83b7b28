// Routines (C++20 coroutines) owned by components, the things they wait for, and the background
// scene load they can wait on.
//
// A wait records the engine's frame and game time, and the engine's frame reads them back to
// resume the routine; both halves are in engine.cpp, so this part has no source of its own.
#pragma once

#include <memory>
#include <utility>

#include "platform/base/coroutine.h"

namespace squish {

class Engine;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float seconds = 0.0f;  // game time: stands still while the time scale is 0
};
class AsyncOperation;

// A resumable routine owned by a component: write `Routine Blink() { co_await Seconds{0.5f}; }`
// and pass it to Component::StartCoroutine.
class Routine {
public:
    enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Async };
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float resumeAt = 0.0f;  // game time, for Seconds
        int waitFrame = 0;      // frame in which the routine suspended
        std::shared_ptr<AsyncOperation> async;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
        co::suspend_always await_transform(NextFrame);
        co::suspend_always await_transform(EndOfFrame);
        co::suspend_always await_transform(Seconds s);
        co::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A background scene load; isDone turns true on a later frame, once the scene is in place.
class AsyncOperation {
public:
    [[nodiscard]] bool isDone() const { return done_; }

private:
    friend class Engine;
    bool done_ = false;
};

}  // namespace squish
