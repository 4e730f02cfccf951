#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {
class CarCamera;
}

// The simple spawner of screens without a LevelLoader: the garage's last shown truck at the
// level's spawn point.
class PlayerSpawner : public engine::Component {
public:
    struct SpawnPoint {
        engine::Vector3 position{0.f};
        engine::Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    };
    static inline engine::Handle<PlayerSpawner> instance;

    std::vector<engine::Prefab> player_cars;
    std::vector<SpawnPoint> spawnPos;
    engine::Handle<engine::CarCamera> carCamera;
    int selectedCar = 0;
    int selectedLevel = 0;

    void Awake() override;
};
