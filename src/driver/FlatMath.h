#pragma once

#include <cmath>
#include <cstring>

#include "platform/core/MathTypes.h"

// The built-in driver's sums on the ground plane: it steers and measures round the vertical.
namespace flat {

inline engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.f;
    return v;
}

// Signed angle in degrees from `forward` to `to` round the vertical; positive is right.
inline float AngleTo(const engine::Vector3& forward, const engine::Vector3& to) {
    const engine::Vector3 f = Flat(forward), t = Flat(to);
    if (glm::length(f) < 1e-4f || glm::length(t) < 1e-4f) return 0.f;
    return std::atan2(f.z * t.x - f.x * t.z, f.x * t.x + f.z * t.z) * engine::math::kRad2Deg;
}

inline float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) { return glm::length(Flat(a - b)); }

// The same point to the bit: asked again with nothing moved.
inline bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return std::memcmp(&a, &b, sizeof(engine::Vector3)) == 0;
}

}  // namespace flat
