#pragma once

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/physics/RaycastHit.h"

class btCollisionWorld;

namespace engine {

class Collider;

// Ray, sweep and overlap queries against a Bullet world, answered in our terms (colliders,
// bodies, layers, triggers). PhysicsWorld brings the world up to date, then asks here.
class PhysicsQueries {
public:
    static bool Raycast(btCollisionWorld& world, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    static std::vector<RaycastHit> RaycastAll(btCollisionWorld& world, const Vector3& origin, const Vector3& direction,
                                              float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    static bool SphereCast(btCollisionWorld& world, const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    static std::vector<Collider*> OverlapSphere(btCollisionWorld& world, const Vector3& center, float radius,
                                                int layerMask, QueryTriggerInteraction triggers);
};

}  // namespace engine
