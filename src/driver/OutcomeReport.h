#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// A test aid: reports a win or a loss to the run's HUD after a number of real seconds, so
// the result screens can be reached without playing.
class OutcomeReport : public engine::Component {
public:
    bool win = true;
    float after = 0.f;

    void Start() override;

private:
    engine::Routine Report();
};
