#pragma once

#include <string>

// Where the game's designer data (data/) lives: beside an installed program, or in the
// source tree for builds that run from it.
class GameData {
public:
    static std::string Root();
    static std::string Path(const std::string& relative) { return Root() + "/" + relative; }
    // Tests point the game at their own data.
    static void OverrideRoot(const std::string& root);
};
