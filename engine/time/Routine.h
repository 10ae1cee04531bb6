#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/io/Compat.h"

namespace rm {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

// A routine: a C++20 coroutine started by a component (Component::StartRoutine). Write
// routines as member functions returning Routine; never as capturing lambdas, whose
// captures die before the routine resumes.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;     // for Seconds / SecondsRealtime
        uint64_t waitFrame = 0;  // frame in which the wait began
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body waits for StartRoutine, which refuses a routine of an inactive object
        // before any of it runs, and otherwise runs it at once up to its first wait.
        suspend_always initial_suspend() noexcept { return {}; }
        suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle Release() { return std::exchange(h_, {}); }

  private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
double RoutineNow();
double RoutineUnscaledNow();
uint64_t RoutineFrame();
}  // namespace detail

// Waits the given seconds of scaled game time (at least until the next frame).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Seconds;
        p.wakeTime = detail::RoutineNow() + seconds;
        p.waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::SecondsRealtime;
        p.wakeTime = detail::RoutineUnscaledNow() + seconds;
        p.waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the Update calls.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::NextFrame;
        h.promise().waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
        h.promise().waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = WaitKind::Until;
        h.promise().until = predicate;
        h.promise().waitFrame = detail::RoutineFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace rm
