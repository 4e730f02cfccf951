#pragma once

#include "platform/core/Scene.h"

// The main menu: title screen, mode selection, level grids, coins, settings, rating and exit
// dialogs, with the garage and the bonus dialogs built into the parents it makes for them.
class MainMenuScene {
public:
    static constexpr const char* kName = "MainMenu";
    static void Build(engine::Scene& scene);
};
