#pragma once

#include "menu/LevelButtonBase.h"

// A level button of the mud race grid.
class MudRaceLevelButtonController final : public LevelButtonBase {
public:
    MudRaceLevelButtonController() : LevelButtonBase(4) {}
};
