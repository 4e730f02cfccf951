#pragma once

#include "menu/LevelButtonBase.h"

// A level button of the deadly whirlpool grid.
class DeadlyLevelButtonController final : public LevelButtonBase {
public:
    DeadlyLevelButtonController() : LevelButtonBase(1) {}
};
