#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Collider;
}

// A checkpoint volume: the last one the player entered is where Reset puts the truck.
class ResetManager : public engine::Component {
public:
    static inline engine::Handle<ResetManager> instance;

    void OnTriggerEnter(engine::Collider& other) override;
};
