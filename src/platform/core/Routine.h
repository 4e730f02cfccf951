#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

// What a suspended routine waits for before its owner resumes it.
struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::NextFrame;
    double until = 0.0;  // deadline on the named clock
    std::function<bool()> predicate;
};

// A timed routine: a C++20 coroutine owned by the component that started it.
// `co_await` one of the waits below, or another Routine (which runs inside this one).
class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* root = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(handle_type handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    handle_type handle() const { return handle_; }

    // Awaiting a routine starts it at once, inside the caller's resumption.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(handle_type parent) noexcept;
    void await_resume() const noexcept {}

private:
    handle_type handle_;
};

// Identifies a started routine so it can be stopped; empty when it finished at once.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Bookkeeping of one started routine (owned by the engine's scheduler).
struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine top;
    std::coroutine_handle<> current;  // innermost suspended coroutine
    RoutineWait wait;
    std::int64_t notBeforeFrame = 0;  // a wait never ends in the frame it began
    bool running = false;
    bool finished = false;
    bool cancelled = false;
    bool failed = false;  // an exception escaped; the whole routine stops
    std::string debugName;
};

namespace detail {
void SetWait(RoutineState* root, std::coroutine_handle<> current, RoutineWait wait);
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

// Waits `seconds` of game time (slowed by the time scale).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        detail::SetWait(h.promise().root, h, {RoutineWait::Kind::GameTime, detail::GameTimeNow() + seconds, {}});
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time (ignores the time scale).
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        detail::SetWait(h.promise().root, h, {RoutineWait::Kind::RealTime, detail::RealTimeNow() + seconds, {}});
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        detail::SetWait(h.promise().root, h, {RoutineWait::Kind::NextFrame, 0.0, {}});
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the predicate holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) {
        detail::SetWait(h.promise().root, h, {RoutineWait::Kind::Until, 0.0, std::move(predicate)});
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
