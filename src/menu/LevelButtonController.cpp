#include "menu/LevelButtonController.h"

#include "menu/MainMenuScript.h"
#include "progress/Constant.h"

void LevelButtonController::LoadGamePlay() {
    // Only an open level starts, and the level it starts is always the one chosen.
    if (!IsOpen() || !menu) return;
    Constant::Selected_Level = level;
    menu->loadGameplayScene();
}
