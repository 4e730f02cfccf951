#pragma once

// The game's modes by number. The numbers are what the command line, the level folders, the
// stored keys and the recordings use, so they never change.
struct GameMode {
    static constexpr int Derby = 0;      // the arena: waves of opponents
    static constexpr int Deadly = 1;     // the whirlpool arena
    static constexpr int DeathRace = 2;  // one against one to the finish
    static constexpr int StuntRace = 3;  // against the clock over the ramps
    static constexpr int MudRace = 4;
    static constexpr int FreeStyle = 5;  // stunts for points
};
