#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

// A repair kit on the track: the player's truck that takes it heals by 30 % of its current
// health (never above full), once.
class HealthPickup : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
