#pragma once

#include <cstdint>

namespace engine {

// One engine's clocks, advanced by that engine's Tick. Time reads the current engine's.
struct Clock {
    double gameTime = 0.0;
    double realTime = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float timeScale = 1.0f;
    float fixedDelta = 0.02f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
