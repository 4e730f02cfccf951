#pragma once

// Shared set-up for the driving tests: a flat ground and trucks on real Bullet physics.

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/TruckSpec.h"
#include "platform/vehicle/VehicleController.h"

namespace truck_scene {

// A static slab whose top face is at y = 0.
inline engine::GameObject& Ground(float size = 600.f) {
    engine::GameObject& g = engine::GameObject::Create("Ground");
    g.transform().position(engine::Vector3(0.f, -0.5f, 0.f));
    g.AddComponent<engine::BoxCollider>(engine::Vector3(size, 1.f, size));
    return g;
}

// A truck standing at `at`, facing `headingDegrees` about Y (0 is world forward, +Z).
inline engine::VehicleController& Truck(const std::string& name, const std::string& tag, const engine::Vector3& at,
                                        float headingDegrees = 0.f) {
    engine::GameObject& root = engine::GameObject::Create(name);
    root.transform().SetPositionAndRotation(at, engine::math::Euler(0.f, headingDegrees, 0.f));
    engine::TruckSpec spec;
    spec.tag = tag;
    spec.wheelObjects = false;
    engine::VehicleController& c = engine::VehicleController::BuildTruck(root, spec);
    root.tag(tag);
    return c;
}

inline float Heading(const engine::Transform& t) {
    const engine::Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * engine::math::kRad2Deg;
}

}  // namespace truck_scene
