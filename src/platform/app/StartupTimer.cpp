#include "platform/app/StartupTimer.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace engine {

StartupTimer::StartupTimer() : start_(SDL_GetPerformanceCounter()), last_(start_) {}

double StartupTimer::MsSince(std::uint64_t from) const {
    return static_cast<double>(SDL_GetPerformanceCounter() - from) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double StartupTimer::elapsedMs() const { return MsSince(start_); }

void StartupTimer::Mark(std::string_view phase) {
    const double phaseMs = MsSince(last_), atMs = MsSince(start_);
    last_ = SDL_GetPerformanceCounter();
    if (Log::MinimumLevel() > LogLevel::Debug) return;
    char figures[64];
    std::snprintf(figures, sizeof figures, " %.1f ms, at %.1f ms", phaseMs, atMs);
    Log::Debug("Startup: " + std::string(phase) + figures);
}

}  // namespace engine
