#pragma once

#include "menu/LevelButtonBase.h"

// A level button of the stunt race grid.
class StuntRaceLevelButtonController final : public LevelButtonBase {
public:
    StuntRaceLevelButtonController() : LevelButtonBase(3) {}
};
