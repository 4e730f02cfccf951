#pragma once

#include <memory>

#include "data/LevelData.h"
#include "data/TruckCatalogue.h"
#include "platform/core/GameObject.h"

// Builds a level object from its data: ground and geometry, the whirlpool's vortex and pit,
// mud, sky and light, the opponents on their waypoint loop (by wave), props and pickups,
// finish and fail volumes, a race's check lines and its RaceProgress, start cameras, the
// garage of the wave cut-scene, and the level's task (LevelBaseTask; LevelTaskFreeStyle in
// free style).
class LevelBuilder {
public:
    static engine::GameObject& Build(const LevelData& level, const TruckCatalogue& trucks,
                                     engine::Transform* parent = nullptr);
    // A template for LevelLoader::levelsArray; the data is shared, not copied per build.
    static engine::Prefab Template(std::shared_ptr<const LevelData> level, const TruckCatalogue& trucks);
};
