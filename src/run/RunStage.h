#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class VehicleController;
}  // namespace engine

// Where the run's player truck is kept: the level loader places it and replaces it (a
// respawn, a spare truck), so everyone reads it from here every time instead of keeping a
// copy that goes stale.
class RunStage : public engine::Component {
public:
    // The running screen's stage, or empty between screens.
    static inline engine::Handle<RunStage> current;

    engine::Handle<engine::GameObject> PlayerCar;

    // The player's truck of the running screen, or null (with no log line: callers decide).
    static engine::GameObject* Player();
    static engine::VehicleController* PlayerController();
};
