/*
 * Answers what the current quality level allows from a constant table. SetQualityLevel clamps the
 * level before storing it, which is why the getters can index the table unchecked.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {
struct Level {
    const char* name;
    bool shadows;
    int shadowResolution;
    float shadowDistance;
    float viewDistance;
    float particles;
};
// A row's position is its level number, so reordering rows changes what a stored level means.
constexpr Level kLevels[QualitySettings::kLevelCount] = {
    {"Low", false, 0, 0.f, 150.f, 0.5f},
    {"Medium", true, 1024, 60.f, 400.f, 0.8f},
    {"High", true, 2048, 120.f, 2000.f, 1.f},
};
}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    if (level < 0 || level >= kLevelCount) {
        Log::Warning("QualitySettings: level " + std::to_string(level) + " does not exist; using " +
                     std::to_string(std::clamp(level, 0, kLevelCount - 1)));
        level = std::clamp(level, 0, kLevelCount - 1);
    }
    // Compares the clamped value: asking for 7 while at 2 logs the warning but raises no event.
    if (level == level_) return;
    level_ = level;
    Log::Info(std::string("QualitySettings: level ") + std::to_string(level) + " (" + kLevels[level].name + ")");
    // Raised after the level is stored, so listeners calling the getters see the new values.
    levelChanged.Raise(level);
}

// Unlike the setter, an out-of-range level is not clamped but gives an empty name.
std::string QualitySettings::levelName(int level) {
    return level >= 0 && level < kLevelCount ? kLevels[level].name : "";
}

bool QualitySettings::shadowsAllowed() { return kLevels[level_].shadows; }
int QualitySettings::shadowResolution() { return kLevels[level_].shadowResolution; }
float QualitySettings::shadowDistance() { return kLevels[level_].shadowDistance; }
float QualitySettings::maxViewDistance() { return kLevels[level_].viewDistance; }
float QualitySettings::particleBudget() { return kLevels[level_].particles; }

}  // namespace engine
