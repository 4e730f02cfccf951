#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

// The whirlpool's pit: a truck that falls in is wrecked, through its health like any
// other damage.
class PitTrap : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
