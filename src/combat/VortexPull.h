#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

// The whirlpool: trucks inside its volume are pulled towards its centre and swirled round
// it, harder towards the eye, once the run has started.
class VortexPull : public engine::Component {
public:
    float radius = 30.f;
    float strength = 6000.f;  // newtons at the rim
    float swirl = 0.35f;      // share of the pull that goes round the centre

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override { OnTriggerStay(other); }
};
