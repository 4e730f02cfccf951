#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

// The shield pickup: the player's truck that takes it holds a shield until its first hit
// on an opponent, which destroys that opponent.
class ShieldCollected : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
