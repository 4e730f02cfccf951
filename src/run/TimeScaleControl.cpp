/*
 * Keeps the requested scale apart from the paused flag, so a pause overrides the engine's scale
 * without losing the request.
 */
#include "run/TimeScaleControl.h"

#include "platform/core/Time.h"

using engine::Time;

void TimeScaleControl::Reset() {
    paused_ = false;
    requested_ = 1.f;
    Time::timeScale(1.f);
}

void TimeScaleControl::Pause() {
    paused_ = true;
    Time::timeScale(kPausedScale);
}

void TimeScaleControl::Resume() {
    paused_ = false;
    Time::timeScale(requested_);
}

void TimeScaleControl::Request(float scale) {
    requested_ = scale;
    if (!paused_) Time::timeScale(scale);
}

engine::Routine TimeScaleControl::WaitUnpausedRealSeconds(float seconds) {
    for (float left = seconds; left > 0.f;) {
        co_await engine::NextFrame{};
        // Counts unscaled time, so a slow-down does not lengthen the wait; paused frames subtract
        // nothing.
        if (!paused_) left -= Time::unscaledDeltaTime();
    }
}
