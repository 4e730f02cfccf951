/*
 * Produces random numbers from one four-word state shared by the whole program. Each NextUInt call
 * moves that state on by one step, and the value and Range calls scale its result. Calling
 * InitState with the same seed and then drawing in the same order repeats the sequence.
 */
#include "platform/core/Random.h"

namespace engine {

namespace {
std::uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& s : state) s = SplitMix(x);
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so it does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scales the draw without a modulo: a span of 6 and a draw of 0x80000000 give 3.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
