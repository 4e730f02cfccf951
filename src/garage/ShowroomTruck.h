#pragma once

#include "garage/TruckLooks.h"
#include "platform/core/GameObject.h"

// A truck model for the showroom: meshes only, no physics, standing with its wheels on y = 0.
// Body and cab share one material, kept on the model's Vehicle component for the paint.
class ShowroomTruck {
public:
    static engine::GameObject& Build(const TruckLook& look, engine::Transform* parent);
};
