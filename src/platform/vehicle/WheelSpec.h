#pragma once

#include <string>

#include "platform/core/MathTypes.h"

namespace engine {

// One wheel of a VehicleController. Positions are in the truck's own space, at the top
// of the suspension travel (where the spring is fixed to the chassis).
struct WheelSpec {
    std::string name = "Wheel";
    Vector3 position{0.f};
    float radius = 0.6f;
    float suspensionRestLength = 0.6f;
    // Spring force per metre of compression, per kilogram of truck (so a heavier truck
    // keeps the same ride). Monster trucks want soft, long springs.
    float suspensionStiffness = 12.f;
    float dampingCompression = 1.4f;
    float dampingRelaxation = 1.8f;
    float maxSuspensionTravel = 0.6f;  // metres
    float frictionSlip = 1.6f;         // grip: larger holds more sideways force
    float rollInfluence = 0.1f;        // below 1 lowers the tipping torque of cornering
    bool steerable = false;
    bool powered = true;
};

}  // namespace engine
