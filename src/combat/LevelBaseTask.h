#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
class Animation;
}  // namespace engine

// The task of a level object: its spawn point and opening cameras, the opponents it
// releases when the run starts, and in the arena the waves that must be wrecked to win.
class LevelBaseTask : public engine::Component {
public:
    engine::Handle<engine::Transform> spawnPosition;
    engine::Handle<engine::GameObject> BackCamera;
    int EnemyWaves = 1;
    std::vector<int> WaveTask{0};
    int index = 0;
    engine::Handle<engine::GameObject> MainCamera;
    engine::Handle<engine::GameObject> GarageCamera;
    std::vector<engine::Handle<engine::GameObject>> CarAnimation;
    engine::Handle<engine::Animation> GarageDoorAnimation;
    std::vector<engine::Handle<engine::GameObject>> carsWave2;
    std::vector<engine::Handle<engine::GameObject>> carsWave3;
    std::vector<engine::Handle<engine::GameObject>> EnemyObject;
    engine::Handle<engine::GameObject> _player;
    int TotalEnemies = 0;
    engine::Handle<engine::GameObject> startingFireworks;
    std::vector<engine::Handle<engine::GameObject>> startCam;

    void Awake() override;
    void Start() override;
    void Update() override;

    void EnableAllInitialEnemies();
    void EnableRigidBodyEnemies();
    void StartingFireworksManager();
    engine::Routine Showgarage();
    engine::Routine HidegarageAnimation();

    // The arena's win check runs only on arena screens.
    static bool IsArenaScene();

private:
    engine::Routine FindPlayer();
    void ShowCanvas(bool show);
    // The level's named volumes get their behaviour: finish, fail, the whirlpool's pit and pull.
    void AttachVolumes();
    template <class T>
    T* Equip(const char* child);
    engine::GameObject* Garage() const;

    engine::Handle<engine::GameObject> canvas;
    bool isLevelComplete = false;
    bool IsBackcamera = false;
};
