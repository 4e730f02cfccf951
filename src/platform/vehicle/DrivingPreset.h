#pragma once

namespace engine {

// Global driving feel, chosen once for every truck (VehicleController::behaviorType).
enum class BehaviorType { Simulator, Racing, SemiArcade, Drift, Fun };

// The numbers behind a behaviour type.
struct DrivingPreset {
    float gripScale = 1.f;              // multiplies every wheel's frictionSlip
    float rearGripScale = 1.f;          // extra factor on non-steerable wheels (drift < 1)
    float steerSpeed = 4.f;             // how fast the wheels turn towards the input, per second
    float highSpeedSteerLimit = 0.45f;  // share of the steering angle left at top speed
    float stability = 0.5f;             // 0..1: torque that levels the truck in the air
    float angularDrag = 0.3f;           // set on the rigid body

    static const DrivingPreset& For(BehaviorType type);
};

}  // namespace engine
