#pragma once

#include <cstdint>

#include "platform/core/Clock.h"

namespace engine {

// The current engine's clocks. Game time advances by real time × time scale; real time does
// not. Nothing here reads the wall clock: each engine advances its own Clock on every Tick,
// and a second engine leaves the first one's clock alone. With no engine, all read zero.
class Time {
public:
    // Game time in seconds (the fixed-step time while a physics step runs).
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble() { return c().inFixedStep ? c().fixedTime : c().gameTime; }
    // Game seconds of this frame (the fixed step while a physics step runs).
    static float deltaTime() { return c().inFixedStep ? c().fixedDelta : c().delta; }
    static float unscaledDeltaTime() { return c().unscaledDelta; }
    // Real seconds since the engine started.
    static float realtimeSinceStartup() { return static_cast<float>(c().realTime); }
    static float unscaledTime() { return static_cast<float>(c().realTime); }
    static double realtimeAsDouble() { return c().realTime; }
    static float timeSinceLevelLoad() { return static_cast<float>(c().gameTime - c().levelLoadTime); }
    static float fixedDeltaTime() { return c().fixedDelta; }
    static float fixedTime() { return static_cast<float>(c().fixedTime); }
    static std::int64_t frameCount() { return c().frameCount; }
    static bool inFixedStep() { return c().inFixedStep; }

    static float timeScale() { return c().timeScale; }
    static void timeScale(float scale);

private:
    friend class Engine;
    static Clock& c() { return *current_; }
    static inline Clock idle_;
    static inline Clock* current_ = &idle_;
};

}  // namespace engine
