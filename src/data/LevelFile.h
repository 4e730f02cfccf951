#pragma once

#include <optional>
#include <string>

#include "data/LevelData.h"

// Reads data/levels/<mode>/<n>.json. Every field is checked (types, ranges, the lists the
// game indexes); a level with any fault is refused whole, and `error` names the file and
// the field. The keys are LevelData's field names; "finish" holds its volume's fields
// beside "isSkidding"; points are [x, y, z] and colours [r, g, b] or [r, g, b, a]; unknown
// keys are refused, so a misspelt one never passes silently. A race must have a route and
// check lines that the route, and the opponents' loop, go through in order.
class LevelFile {
public:
    static constexpr int kLevelsPerMode = 10;

    // "arena", "whirlpool", "deathrace", "stuntrace", "mudrace", "freestyle".
    static const char* ModeFolder(int mode);
    // <data>/levels/<folder>/<n>.json
    static std::string Path(int mode, int number);
    static std::optional<LevelData> Load(const std::string& path, int mode, std::string& error);
    static std::optional<LevelData> Parse(const std::string& text, const std::string& file, int mode,
                                          std::string& error);
};
