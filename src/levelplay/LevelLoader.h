#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Routine.h"
#include "run/RunStage.h"

namespace engine {
class CarCamera;
class DrivingControls;
class VehicleController;
}  // namespace engine

// Places the selected level and the player's truck when a gameplay screen starts, tunes
// the truck for the mode and hands it to the follow camera and the driving buttons. The
// player's truck is always read from its stage: `RunStage::Player()`.
class LevelLoader : public RunStage {
public:
    // The running screen's loader, or null.
    static LevelLoader* Current() { return dynamic_cast<LevelLoader*>(current.get()); }

    int modeID = 0;
    std::vector<engine::Prefab> levelsArray;
    std::vector<engine::Vector3> PlayerPOs;
    std::vector<engine::Prefab> PlayerCars;
    engine::Handle<engine::CarCamera> carCamera;
    engine::Handle<engine::DrivingControls> drivingControls;

    engine::Handle<engine::GameObject> levelObject;
    int vehicle = 0;
    bool isSpawningPosition = false;

    void OnEnable() override;
    void OnDisable() override;

    void SetLevel();
    void SetCar();
    engine::Vector3 GetPlayerPosition() const;

    // Mode tuning applied to every spawned truck.
    static void ApplyModeTuning(engine::VehicleController& vc, int mode);

    // The level number clamped into the level list (logged when it had to be).
    int ClampedLevelIndex() const;

    static constexpr float kFreezeDelay = 2.5f;

private:
    engine::Routine FreezeAtSpawn(engine::Handle<engine::GameObject> truck);
    // Bumped on every SetCar: a freeze scheduled for an older truck or an older spawn does
    // nothing.
    int spawnSerial_ = 0;
};
