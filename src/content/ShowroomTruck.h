#pragma once

#include "data/TruckCatalogue.h"
#include "platform/core/GameObject.h"

// A truck of the catalogue as a showroom model: its body style, size, wheels and paint in
// meshes only, no physics, standing with its wheels on y = 0. Body and cab share one
// material, kept on the model's Vehicle component for the paint.
class ShowroomTruck {
public:
    static engine::GameObject& Build(const TruckEntry& entry, engine::Transform* parent);
};
