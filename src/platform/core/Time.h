#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks. Game time advances by real time × time scale; real time does not.
// Nothing here reads the wall clock: the engine advances these values on every Tick.
class Time {
public:
    // Game time in seconds (the fixed-step time while a physics step runs).
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble();
    // Game seconds of this frame (the fixed step while a physics step runs).
    static float deltaTime();
    static float unscaledDeltaTime() { return unscaledDelta_; }
    // Real seconds since the engine started.
    static float realtimeSinceStartup() { return static_cast<float>(realTime_); }
    static float unscaledTime() { return static_cast<float>(realTime_); }
    static double realtimeAsDouble() { return realTime_; }
    static float timeSinceLevelLoad() { return static_cast<float>(gameTime_ - levelLoadTime_); }
    static float fixedDeltaTime() { return fixedDelta_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static std::int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    static float timeScale() { return timeScale_; }
    static void timeScale(float scale);

private:
    friend class Engine;
    static void Reset();

    static inline double gameTime_ = 0.0;
    static inline double realTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double levelLoadTime_ = 0.0;
    static inline float delta_ = 0.0f;
    static inline float unscaledDelta_ = 0.0f;
    static inline float timeScale_ = 1.0f;
    static inline float fixedDelta_ = 0.02f;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
