#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// The main menu opened straight on the garage or a bonus dialog, for looking at them
// (`--scene garage-truck --screenshot shot.png`). Each view plays the real handlers a
// player's taps would, a frame after the menu starts.
class GaragePreview : public engine::Component {
public:
    enum class View { Garage, OtherTruck, Painted, DailyBonus, FlipCards, FlipCardsTurned };
    explicit GaragePreview(View view) : view_(view) {}

    static void RegisterScenes();

    void Start() override;

private:
    engine::Routine Play();
    View view_;
};
