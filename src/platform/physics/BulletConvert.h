#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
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

// Exact ray against a box object (slab test in the box's frame). Bullet's own ray test
// against convex shapes is iterative and centimetres off on long boxes, which wheels feel.
// Returns whether the segment from..to hits, with the hit fraction and world normal.
inline bool RayBox(const btCollisionObject& obj, const btVector3& from, const btVector3& to, btScalar& fraction,
                   btVector3& normal) {
    const auto* box = static_cast<const btBoxShape*>(obj.getCollisionShape());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform inv = obj.getWorldTransform().inverse();
    const btVector3 a = inv * from, b = inv * to, d = b - a;
    btScalar tmin = 0, tmax = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1;  // entering through the -half face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tmin) {
            tmin = t0;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside: no surface crossed
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = tmin;
    normal = obj.getWorldTransform().getBasis() * n;
    return true;
}

// Whether a world point lies inside a box object.
inline bool InBox(const btCollisionObject& obj, const btVector3& point) {
    const auto* box = static_cast<const btBoxShape*>(obj.getCollisionShape());
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btVector3 p = obj.getWorldTransform().invXform(point);
    return std::abs(p.x()) < half.x() && std::abs(p.y()) < half.y() && std::abs(p.z()) < half.z();
}

inline bool IsBox(const btCollisionObject& obj) {
    return obj.getCollisionShape() && obj.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// What a Bullet object's user pointer refers to (its user index says which).
enum OwnerKind : int { kNone = -1, kBodyOwner = 1, kStaticOwner = 2, kTriggerOwner = 3 };

}  // namespace engine::bt
