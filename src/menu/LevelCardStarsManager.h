#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

// The star row of a level button: shows as many stars as the level earned.
class LevelCardStarsManager : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> stars;

    void SetStars(int count);
};
