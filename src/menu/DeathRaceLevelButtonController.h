#pragma once

#include "menu/LevelButtonBase.h"

// A level button of the death race grid.
class DeathRaceLevelButtonController final : public LevelButtonBase {
public:
    DeathRaceLevelButtonController() : LevelButtonBase(2) {}
};
