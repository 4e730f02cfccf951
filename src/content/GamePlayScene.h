#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "platform/core/Scene.h"

// The six gameplay screens, one per mode, each built from its mode's level files: the
// level loader with its level list and the truck list of the catalogue, the quality tier,
// the follow camera, the driving controls and the HUD.
class GamePlayScene {
public:
    static void Register();
    static void Build(engine::Scene& scene, int mode);
    static const std::string& SceneName(int mode);
    // Levels 1..10 of a mode; a refused file is logged and played as the mode's first good
    // level. Empty when none is good.
    static std::vector<std::shared_ptr<const LevelData>> LoadLevels(int mode);
};
