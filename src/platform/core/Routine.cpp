/*
 * Runs coroutines that can await one another as a single routine with one shared RoutineState.
 * Awaiting a child passes the root pointer down and moves control into it; SetWait records which
 * coroutine suspended and for what; the final awaiter moves control back up or marks the routine
 * finished. An escaped exception instead sets the flags that stop the whole chain.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(handle_type self) noexcept {
    auto& promise = self.promise();
    // unhandled_exception has already run by now, so a failed child does not resume its parent.
    if (promise.root && promise.root->failed) return std::noop_coroutine();
    if (promise.continuation) {
        if (promise.root) promise.root->current = promise.continuation;
        return promise.continuation;
    }
    if (promise.root) promise.root->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrowing the current exception lets the handlers below tell its type.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine " + (root && !root->debugName.empty() ? "'" + root->debugName + "' " : std::string()) +
               "stopped by an exception: " + what);
    // The routine ends here; its parents finish with it.
    if (root) root->failed = root->cancelled = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(handle_type parent) noexcept {
    auto& promise = handle_.promise();
    promise.root = parent.promise().root;
    promise.continuation = parent;
    if (promise.root) promise.root->current = handle_;
    return handle_;
}

namespace detail {

void SetWait(RoutineState* root, std::coroutine_handle<> current, RoutineWait wait) {
    if (!root) return;
    root->current = current;
    root->wait = std::move(wait);
    // A wait begun in frame 10 gets 11 here.
    root->notBeforeFrame = Time::frameCount() + 1;
}

double GameTimeNow() { return Time::timeAsDouble(); }
double RealTimeNow() { return Time::realtimeAsDouble(); }

}  // namespace detail

}  // namespace engine
