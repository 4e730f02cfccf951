#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

double Time::timeAsDouble() { return inFixedStep_ ? fixedTime_ : gameTime_; }

float Time::deltaTime() { return inFixedStep_ ? fixedDelta_ : delta_; }

void Time::timeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time scale " + std::to_string(scale) + " refused; keeping " + std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Time::Reset() {
    gameTime_ = realTime_ = fixedTime_ = levelLoadTime_ = 0.0;
    delta_ = unscaledDelta_ = 0.0f;
    timeScale_ = 1.0f;
    fixedDelta_ = 0.02f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
