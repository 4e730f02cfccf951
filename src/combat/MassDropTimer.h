#pragma once

#include "platform/core/Component.h"

// Lowers a truck's mass for a moment after a hit, so it is thrown around, and always gives
// the truck back its own mass: when the last drop ends, and at once when this object is
// switched off or removed.
class MassDropTimer : public engine::Component {
public:
    // Drops the mass of the body on `truck` to `mass` for `seconds` of game time (a drop
    // already running is extended). Nothing happens without a body.
    static void Drop(engine::GameObject& truck, float mass, float seconds);

    bool dropped() const { return dropped_; }
    float ownMass() const { return ownMass_; }

    void Update() override;
    void OnDisable() override;

private:
    void RestoreMass();

    bool dropped_ = false;
    float ownMass_ = 0.f;
    double until_ = 0.0;
};
