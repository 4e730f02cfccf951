/*
 * Derives four wheel mounts from the chassis box and wheel radius, leaving suspension and grip at
 * WheelSpec's defaults.
 */
#include "platform/vehicle/TruckSpec.h"

namespace engine {

std::vector<WheelSpec> TruckSpec::DefaultWheels() const {
    const Vector3 half = bodySize * 0.5f;
    const float top = bodyCenter.y - half.y + 0.2f;  // springs fixed just inside the chassis floor
    const float x = half.x + 0.05f;
    // By default 2.1 - 0.63 = 1.47, so each tyre reaches 0.07 past the box's end.
    const float z = half.z - wheelRadius * 0.9f;
    std::vector<WheelSpec> wheels;
    const struct {
        const char* name;
        float sx, sz;
        bool front;
    } corners[] = {{"FrontLeft", -1, 1, true},
                   {"FrontRight", 1, 1, true},
                   {"RearLeft", -1, -1, false},
                   {"RearRight", 1, -1, false}};
    for (const auto& c : corners) {
        WheelSpec w;
        w.name = c.name;
        w.position = {c.sx * x, top, bodyCenter.z + c.sz * z};
        w.radius = wheelRadius;
        // VehicleController applies the handbrake and rear grip scale only to wheels that don't
        // steer.
        w.steerable = c.front;
        w.powered = true;
        wheels.push_back(w);
    }
    return wheels;
}

}  // namespace engine
