#pragma once

#include "platform/core/Component.h"

// Spins a scene node about its own up axis at 20 degrees per second of game time.
class SimpleRotate : public engine::Component {
public:
    void Update() override;
};
