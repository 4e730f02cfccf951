#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
}

// On the player's truck: passing a stunt zone ("Stunt", "FlipStunt") plays the stunt camera
// in slow motion for 4 s, then eases the game back to full speed.
class StuntCamHandler : public engine::Component {
public:
    static constexpr float kStuntScale = 0.4f;
    static constexpr float kFlipStuntScale = 0.6f;

    void OnTriggerEnter(engine::Collider& other) override;

    bool playing() const { return playing_; }

private:
    engine::Routine SlowMotion(float scale);

    engine::RoutineHandle running_;
    bool playing_ = false;
};
