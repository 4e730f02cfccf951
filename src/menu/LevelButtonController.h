#pragma once

#include "menu/LevelButtonBase.h"

// A level button of the arena derby grid; it can also start its level without the garage.
class LevelButtonController final : public LevelButtonBase {
public:
    LevelButtonController() : LevelButtonBase(0) {}
    void LoadGamePlay();
};
