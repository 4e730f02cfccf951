#pragma once

#include <optional>
#include <string>
#include <vector>

// The game's own options, taken off the command line before the engine's:
// --mode M --level N start a level directly.
struct GameOptions {
    std::optional<int> mode;
    std::optional<int> level;
};

class GameCommandLine {
public:
    // Removes the game's options from `args` into `out`; false with `error` set on a bad
    // or out-of-range value.
    static bool Extract(std::vector<std::string>& args, GameOptions& out, std::string& error);
    static std::string Usage();
    // Run state for the options: the mode, the level and the screen to open first (empty
    // when the options choose none).
    static std::string Apply(const GameOptions& options);
};
