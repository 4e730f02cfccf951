#pragma once

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Material.h"
#include "platform/vehicle/TruckSpec.h"

namespace engine {
class VehicleController;
}

// Drivable trucks for the test screens: the physics truck from the vehicle layer dressed in
// procedural meshes. The wheel meshes sit on the controller's wheel objects, so they spin
// and steer with the simulated wheels.
class TruckFactory {
public:
    // Monster-truck proportions: a high body on big soft wheels.
    static engine::TruckSpec Spec(const char* tag);
    static engine::GameObject& Build(const char* name, const char* tag, const engine::Vector3& position,
                                     float yawDegrees, const engine::Vector4& paint);
    // The material shared by the body and the cab; painting it repaints the truck.
    static std::shared_ptr<engine::Material> PaintMaterial(engine::GameObject& truck);
    static void Paint(engine::GameObject& truck, const engine::Vector4& color);
    // Parks a truck: handbrake on, nobody steering it.
    static void Park(engine::GameObject& truck);

    static constexpr float kWheelRadius = 0.85f;
};
