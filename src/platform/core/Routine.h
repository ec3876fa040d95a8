#pragma once
// Timed routines as C++20 coroutines:
//
//   cab::Routine Blink() {
//       co_await cab::WaitForSeconds(0.5f);   // scaled game time; stands still at time scale 0
//       co_await cab::NextFrame();
//       co_await cab::WaitUntil([this] { return ready; });
//       co_await OtherRoutine();               // runs another routine to its end
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then in the routine step of each tick. It stops
// with its component's object (deactivation or destruction) or by StopCoroutine.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace cab {

enum class WaitKind { None, NextFrame, Seconds, Realtime, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        long frame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Routine(const Routine&) = delete;

    Handle Release() { return std::exchange(h_, {}); }

    // co_await of another routine: the child runs until it ends, then the parent goes on.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent) noexcept {
        Handle child = Release();
        child.promise().parent = parent;
        parent.promise().child = child;
        parent.promise().wait = WaitKind::None;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Resumes once `seconds` of scaled game time have passed.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of unscaled time have passed (runs while the time scale is 0).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next tick.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first tick, from the next on, in which `pred` holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    unsigned id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace cab
