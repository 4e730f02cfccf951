#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// World axes: X right, Y up, Z forward (left-handed). Euler angles are degrees applied
// Z, then X, then Y.
namespace math {
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline Vector3 Forward() { return {0.f, 0.f, 1.f}; }
inline Vector3 Up() { return {0.f, 1.f, 0.f}; }
inline Vector3 Right() { return {1.f, 0.f, 0.f}; }

Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Degrees in [0, 360), the inverse of Euler.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
// Smallest angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Signed shortest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
}  // namespace math

}  // namespace engine
