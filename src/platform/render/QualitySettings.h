#pragma once

#include <string>

#include "platform/core/Event.h"

namespace engine {

// The three graphics levels: 0 "Low" (no shadows, short view), 1 "Medium" (hard shadows,
// 1024 shadow map), 2 "High" (hard shadows, 2048 shadow map, long view).
class QualitySettings {
public:
    static constexpr int kLevelCount = 3;
    static int GetQualityLevel() { return level_; }
    // Out-of-range levels are logged and clamped. Raises `levelChanged` only on a change.
    static void SetQualityLevel(int level);
    static std::string levelName(int level);

    // What the current level allows.
    static bool shadowsAllowed();
    static int shadowResolution();
    // How far from the camera shadows are drawn (metres).
    static float shadowDistance();
    // Upper bound for every camera's far plane (metres).
    static float maxViewDistance();
    // Multiplies particle emission (costly effects thin out on weak machines).
    static float particleBudget();

    static inline Event<int> levelChanged;

private:
    static inline int level_ = 2;
};

}  // namespace engine
