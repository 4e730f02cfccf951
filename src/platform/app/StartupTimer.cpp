/*
 * Measures start-up phases with SDL's performance counter, keeping raw ticks and converting to
 * milliseconds only for output.
 */
#include "platform/app/StartupTimer.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace engine {

StartupTimer::StartupTimer() : start_(SDL_GetPerformanceCounter()), last_(start_) {}

// Multiplying as a double before dividing keeps the fraction: 12,300,000 ticks at 1,000,000,000
// per second give 12.3.
double StartupTimer::Ms(std::uint64_t ticks) {
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

double StartupTimer::elapsedMs() const { return Ms(SDL_GetPerformanceCounter() - start_); }

void StartupTimer::Mark(std::string_view phase) {
    // One reading ends this phase and starts the next.
    const std::uint64_t now = SDL_GetPerformanceCounter(), from = last_;
    // Moved on even when nothing is logged, so a later phase never includes this one.
    last_ = now;
    if (Log::MinimumLevel() > LogLevel::Debug) return;
    char figures[64];
    std::snprintf(figures, sizeof figures, " %.1f ms, at %.1f ms", Ms(now - from), Ms(now - start_));
    Log::Debug("Startup: " + std::string(phase) + figures);
}

}  // namespace engine
