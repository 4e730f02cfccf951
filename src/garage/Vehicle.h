#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

// On each garage truck model: the body material the colour picker paints.
class Vehicle : public engine::Component {
public:
    std::shared_ptr<engine::Material> vehicleMaterial;
};
