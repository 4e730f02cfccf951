#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/MathTypes.h"

// Conversions between our math types and Bullet's, shared by the physics and vehicle code.
namespace engine::bt {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
inline bool Finite(const Quaternion& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// What a Bullet object's user pointer refers to (its user index says which).
enum OwnerKind : int { kNone = -1, kBodyOwner = 1, kStaticOwner = 2, kTriggerOwner = 3 };

}  // namespace engine::bt
