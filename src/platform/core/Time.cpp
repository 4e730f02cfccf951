/*
 * Sets the current clock's time scale, refusing negative, infinite and NaN values with a warning;
 * zero is accepted.
 */
#include "platform/core/Time.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void Time::timeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time scale " + std::to_string(scale) + " refused; keeping " + std::to_string(c().timeScale));
        return;
    }
    c().timeScale = scale;
}

}  // namespace engine
