/*
 * Converts between quaternions and Euler angles, axis angles and look directions, with scalar
 * helpers for angles and interpolation. Angles go in and out in degrees.
 */
#include "platform/core/MathTypes.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quaternion Euler(const Vector3& degrees) {
    const Vector3 r = degrees * kDeg2Rad;
    const Quaternion qx = glm::angleAxis(r.x, Right());
    const Quaternion qy = glm::angleAxis(r.y, Up());
    const Quaternion qz = glm::angleAxis(r.z, Forward());
    // Applies z first, then x, then y; ToEuler depends on this order.
    return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    auto at = [&](int row, int col) { return m[col][row]; };
    // For that order this element is minus the sine of x; the clamp keeps rounding errors out of
    // asin's invalid range.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With x near 90 degrees up or down, y and z turn about the same axis, so y takes the
        // whole turn.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * kRad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative such as -0.0001 would otherwise come out as 359.9999.
        if (d >= 359.9995f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // Up is parallel to forward or zero, so another axis not parallel to forward is used.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? Up() : Forward(), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q, the same rotation, give angle 0.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

// Shortest signed turn, above -180 and up to 180: from 350 to 10, -340 becomes 20.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine::math
