#pragma once

#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/vehicle/DrivingControls.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine
class DriveButton;

// The on-screen driving pads of every screen that drives a truck.
class DrivePadBuilder {
public:
    // A round pad of `size` centred on `position` from `anchor`, with an icon or a caption;
    // held, it holds its driving button.
    static DriveButton& Make(engine::GameObject& parent, engine::DrivingControls& controls,
                             engine::DrivingControls::Button which, const char* name, engine::Vector2 anchor,
                             engine::Vector2 position, float size, engine::Vector4 color,
                             std::shared_ptr<engine::Texture> icon, const char* caption);
};
