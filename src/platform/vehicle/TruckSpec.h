#pragma once

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/vehicle/WheelSpec.h"

namespace engine {

// Everything VehicleController::BuildTruck needs to make a drivable truck.
struct TruckSpec {
    std::string tag = "Untagged";
    float mass = 2000.f;
    Vector3 bodySize{2.4f, 1.2f, 4.2f};  // the chassis box, full sizes
    Vector3 bodyCenter{0.f, 1.4f, 0.f};  // chassis box centre in the truck's space
    Vector3 centerOfMass{0.f, 0.6f, 0.f};
    // Empty: four wheels at the box's corners (front pair steers, all powered).
    std::vector<WheelSpec> wheels;
    float wheelRadius = 0.7f;
    float engineTorque = 3500.f;
    float maxspeed = 120.f;  // km/h
    float brakeTorque = 4000.f;
    float minEngineRPM = 1000.f;
    float maxEngineRPM = 6500.f;
    float maxSteerAngle = 32.f;  // degrees
    float minimumCollisionForce = 5.f;
    // Adds child objects "Wheel_0".. that follow the wheels (for meshes).
    bool wheelObjects = true;

    // The four default corner wheels for this body.
    std::vector<WheelSpec> DefaultWheels() const;
};

}  // namespace engine
