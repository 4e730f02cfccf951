/*
 * Maps each driving behaviour to one constant set of tuning numbers, built on first use and shared
 * by every caller through the returned reference.
 */
#include "platform/vehicle/DrivingPreset.h"

namespace engine {

const DrivingPreset& DrivingPreset::For(BehaviorType type) {
    // gripScale, rearGripScale, steerSpeed, highSpeedSteerLimit, stability, angularDrag
    static const DrivingPreset kSimulator{1.0f, 1.0f, 2.5f, 0.35f, 0.2f, 0.1f};
    static const DrivingPreset kRacing{1.25f, 1.0f, 4.0f, 0.4f, 0.5f, 0.3f};
    static const DrivingPreset kSemiArcade{1.15f, 1.0f, 4.5f, 0.45f, 0.6f, 0.4f};
    static const DrivingPreset kDrift{1.0f, 0.7f, 5.0f, 0.6f, 0.5f, 0.2f};
    static const DrivingPreset kFun{1.4f, 1.0f, 6.0f, 0.6f, 0.9f, 0.6f};
    switch (type) {
        case BehaviorType::Simulator: return kSimulator;
        case BehaviorType::Racing: return kRacing;
        case BehaviorType::Drift: return kDrift;
        case BehaviorType::Fun: return kFun;
        case BehaviorType::SemiArcade: break;
    }
    // SemiArcade breaks out to here, so a value outside the enum gets this preset too.
    return kSemiArcade;
}

}  // namespace engine
