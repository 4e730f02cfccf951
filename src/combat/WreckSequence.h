#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

class HealthScript;

// Runs a wreck's end: the swap to the wreck model, the explosion, and the removal of an
// opponent. It lives on the truck beside its HealthScript, which is switched off when an
// opponent is destroyed; a switched-off component runs no routine, so the end runs here.
class WreckSequence : public engine::Component {
public:
    // The sequence for the truck of `health` (added to its object when missing).
    static void Begin(HealthScript& health);

    int explosions() const { return explosions_; }

private:
    engine::Routine HideCar(engine::Handle<HealthScript> health);

    int explosions_ = 0;
};
