#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

// A second race volume: an opponent entering it before the player has finished makes the
// player lose.
class LevelFailTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    // The entering object of a collider: the truck its body belongs to.
    static engine::GameObject* Entrant(engine::Collider& other);
};
