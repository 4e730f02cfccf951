/*
 * Sets up a run each time its object is enabled: it picks the truck, builds the level, then spawns
 * the truck. The level has to come first, because SetCar takes the spawn point from the level's
 * task. Disabling and enabling the object again replaces the truck but keeps the level. A truck
 * placed at a task's spawn point is later frozen by a delayed routine, and a serial number tells
 * that routine whether its truck is still the latest.
 */
#include "levelplay/LevelLoader.h"

#include <algorithm>
#include <string>

#include "combat/LevelBaseTask.h"
#include "levelplay/GamePlayHud.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/PrefStore.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"

using namespace engine;

namespace {
PrefStore& Store() { return PrefStore::Instance(); }
}  // namespace

void LevelLoader::OnEnable() {
    current = this;
    vehicle = Store().GetInt(Constant::SelectedCarNo, 0);
    // A lent truck is used up by one set-up. With TryFreeTruck at 3, truck 3 is spawned, the key
    // returns to 0 and TrialLevel becomes 1; the next set-up goes back to SelectedCarNo and clears
    // TrialLevel. Truck 0 can't be lent, since 0 means no loan.
    if (Store().GetInt(Constant::TryFreeTruck, 0) <= 0) {
        Store().SetInt(Constant::TrialLevel, 0);
    } else {
        vehicle = Store().GetInt(Constant::TryFreeTruck, 0);
        Store().SetInt(Constant::TryFreeTruck, 0);
        Store().SetInt(Constant::TrialLevel, 1);
    }
    SetLevel();
    SetCar();
}

void LevelLoader::OnDisable() {
    // A freeze scheduled for the truck of this set-up must not catch the next one.
    ++spawnSerial_;
}

// Selected_Level counts from 1, the list from 0. With 10 levels, level 12 gives 11, which is
// clamped to 9 and logged as level 10. An empty list returns -1 before the clamp, whose upper
// bound would otherwise lie below its lower one.
int LevelLoader::ClampedLevelIndex() const {
    const int count = static_cast<int>(levelsArray.size());
    if (count == 0) return -1;
    const int wanted = Constant::Selected_Level - 1;
    const int index = std::clamp(wanted, 0, count - 1);
    if (index != wanted)
        Log::Warning("LevelLoader: level " + std::to_string(Constant::Selected_Level) + " is not one of the " +
                     std::to_string(count) + " levels of this screen; playing level " + std::to_string(index + 1));
    return index;
}

void LevelLoader::SetLevel() {
    // Keeps a level that is already standing when the loader is enabled again, so its progress
    // survives a change of truck.
    if (levelObject) return;
    const int index = ClampedLevelIndex();
    if (index < 0) {
        Log::Error("LevelLoader: this screen has no levels");
        return;
    }
    levelObject = Instantiate(levelsArray[static_cast<size_t>(index)], Vector3(0.f), Quaternion(1.f, 0.f, 0.f, 0.f));
}

// The fallback start, used when the level's task gives no spawn point. The index is clamped to
// this list's own length, which may differ from the number of levels.
Vector3 LevelLoader::GetPlayerPosition() const {
    if (PlayerPOs.empty()) {
        Log::Warning("LevelLoader: no player positions; starting at the origin");
        return Vector3(0.f);
    }
    const int index = std::clamp(Constant::Selected_Level - 1, 0, static_cast<int>(PlayerPOs.size()) - 1);
    return PlayerPOs[static_cast<size_t>(index)];
}

// Modes other than these two keep the prefab's values, as does any setting a branch leaves out,
// such as the brake torque in free style.
void LevelLoader::ApplyModeTuning(VehicleController& vc, int mode) {
    if (mode == GameMode::DeathRace) {
        vc.engineTorque(6000.f);
        vc.maxspeed(400.f);
        vc.brakeTorque(10000.f);
    } else if (mode == GameMode::FreeStyle) {
        vc.engineTorque(10000.f);
        vc.maxspeed(500.f);
        vc.minEngineRPM(500.f);
    }
}

void LevelLoader::SetCar() {
    if (GameObject* old = PlayerCar.get()) {
        // Out of every lookup at once; the object itself goes at the end of the frame.
        old->SetActive(false);
        Destroy(*old);
    }
    // Cleared before the checks below, so that an early return leaves no handle to the truck being
    // destroyed.
    PlayerCar.Reset();
    if (PlayerCars.empty()) {
        Log::Error("LevelLoader: this screen has no trucks");
        return;
    }
    if (vehicle < 0 || vehicle >= static_cast<int>(PlayerCars.size())) {
        Log::Warning("LevelLoader: truck " + std::to_string(vehicle) + " does not exist; spawning truck 0");
        // Written back to the member, so `vehicle` names the truck that is really spawned.
        vehicle = 0;
    }
    Vector3 position = GetPlayerPosition();
    Quaternion rotation(1.f, 0.f, 0.f, 0.f);
    isSpawningPosition = false;
    // A spawn point overrides both position and rotation, and it alone sets isSpawningPosition,
    // which decides whether the truck gets frozen.
    if (GameObject* level = levelObject.get())
        if (auto* task = level->GetComponent<LevelBaseTask>())
            if (Transform* spawn = task->spawnPosition.get()) {
                position = spawn->position();
                rotation = spawn->rotation();
                isSpawningPosition = true;
            }
    GameObject& car = Instantiate(PlayerCars[static_cast<size_t>(vehicle)], position, rotation);
    PlayerCar = car;
    if (auto* vc = car.GetComponent<VehicleController>()) ApplyModeTuning(*vc, Constant::modeID);
    if (CarCamera* cam = carCamera.get()) cam->SetPlayerCar(car);
    if (DrivingControls* controls = drivingControls.get()) controls->GetVehicles();
    if (GamePlayHud* hud = GamePlayHud::Current())
        hud->UpdateHealth(1.f);
    else
        Log::Info("LevelLoader: no HUD yet to show the health of the new truck");
    // Raised before the routine starts, because FreezeAtSpawn takes the value it finds at its
    // start as its own. The number in the routine's name also keeps each spawn's name distinct.
    const int serial = ++spawnSerial_;
    if (isSpawningPosition) StartRoutine(FreezeAtSpawn(car), "FreezeAtSpawn#" + std::to_string(serial));
}

// If this spawn has serial 1 and SetCar runs again within kFreezeDelay, the counter is at least 2
// on waking and the routine ends.
Routine LevelLoader::FreezeAtSpawn(Handle<GameObject> truck) {
    const int serial = spawnSerial_;
    co_await WaitRealSeconds(kFreezeDelay);
    // A truck the player has already set moving is never frozen, nor one that was replaced.
    if (serial != spawnSerial_ || truck != PlayerCar) co_return;
    // Without a HUD nothing can tell that the player has driven off, so the freeze goes ahead.
    if (GamePlayHud* hud = GamePlayHud::Current(); hud && !hud->isFirstInput) co_return;
    // A kinematic body no longer moves under forces or gravity, which holds the truck in place.
    if (GameObject* car = truck.get())
        if (auto* body = car->GetComponent<RigidBody>()) body->isKinematic(true);
}
