#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
}

// On the player's truck: a boost pad ("boost") it drives over gives it a short push from its
// constant-force component; each pad works once.
class BoostEffect : public engine::Component {
public:
    engine::Handle<engine::GameObject> myPlayer;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Boost();

    engine::Handle<engine::GameObject> BoostObject;
};
