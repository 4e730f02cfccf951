/*
 * Spawns one truck as the component wakes: the stored truck number picks the prefab, the selected
 * level picks the spawn point, and the camera is then told to look for its target. Numbers outside
 * either list are replaced with a warning, while an empty list ends the set-up with nothing
 * spawned.
 */
#include "levelplay/PlayerSpawner.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/vehicle/CarCamera.h"
#include "progress/Constant.h"

using namespace engine;

void PlayerSpawner::Awake() {
    instance = this;
    selectedCar = PrefStore::Instance().GetInt(Constant::SelectedCar, 0);
    selectedLevel = Constant::Selected_Level;
    Log::Info("selected level is: " + std::to_string(selectedLevel));
    if (player_cars.empty() || spawnPos.empty()) {
        Log::Error("PlayerSpawner: no trucks or no spawn points to place one");
        return;
    }
    if (selectedCar < 0 || selectedCar >= static_cast<int>(player_cars.size())) {
        Log::Warning("PlayerSpawner: truck " + std::to_string(selectedCar) + " does not exist; spawning truck 0");
        selectedCar = 0;
    }
    const int last = static_cast<int>(spawnPos.size()) - 1;
    // Levels count from 1. With 5 spawn points, level 7 gives index 6 and falls back to 4; level 0
    // gives -1 and falls back to 0.
    int index = selectedLevel - 1;
    if (index < 0 || index > last) {
        Log::Warning("PlayerSpawner: level " + std::to_string(selectedLevel) +
                     " has no spawn point; using the nearest");
        index = index < 0 ? 0 : last;
    }
    const SpawnPoint& at = spawnPos[static_cast<size_t>(index)];
    Instantiate(player_cars[static_cast<size_t>(selectedCar)], at.position, at.rotation);
    if (CarCamera* cam = carCamera.get()) cam->FindTarget();
}
