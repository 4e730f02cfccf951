#pragma once

#include "menu/LevelButtonBase.h"

// A level button of the free style grid.
class FreeStyleLevelButtonController1 final : public LevelButtonBase {
public:
    FreeStyleLevelButtonController1() : LevelButtonBase(5) {}
};
