#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

// A piece thrown off a wreck: it flies, spins, falls, skips off the ground a few times and
// is gone after `lifetime` seconds. Moved by hand each frame, not by the physics, so it
// never touches what the game simulates.
class FlyingPart : public engine::Component {
public:
    engine::Vector3 velocity{0.f};
    // Degrees per second about each axis.
    engine::Vector3 spin{0.f};
    // Height of the ground it lands on.
    float groundY = 0.f;
    float lifetime = 4.f;

    void Update() override;

private:
    float age_ = 0.f;
};
