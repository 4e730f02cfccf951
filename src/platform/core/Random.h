#pragma once

#include <cstdint>

namespace engine {

// The game's seeded random source (xoshiro128**), so runs can be replayed from a seed.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();
    static std::uint32_t NextUInt();
};

}  // namespace engine
