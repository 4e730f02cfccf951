#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
}

// A ring of fire: the player's truck driving through it burns for a few seconds, then
// smokes. Only a look: it does no damage.
class fireRing : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float kStartRate = 50.f;
    static constexpr float kRateStep = 50.f;
    static constexpr float kMaxRate = 500.f;

private:
    engine::Routine Burn(engine::Handle<engine::GameObject> fire, engine::Handle<engine::GameObject> smoke);

    engine::Handle<engine::GameObject> FireObject;
    engine::Handle<engine::GameObject> smokeEffect;
};
