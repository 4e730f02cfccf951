#pragma once

#include "platform/core/GameObject.h"
#include "platform/vehicle/DrivingControls.h"

// The run's interface: driving pads, pause, health, countdown, objective, pause, result and
// failure dialogs and the free-style panels, wired to a GamePlayHud. Returns the HUD's object.
class GamePlayHudBuilder {
public:
    static engine::GameObject& Build(int mode, engine::DrivingControls& controls);
};
