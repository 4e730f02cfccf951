#pragma once

#include "platform/core/MathTypes.h"

namespace engine {

class Collider;
class RigidBody;
class GameObject;

// Every layer: the default mask of the queries.
inline constexpr int kAllLayers = ~0;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// One hit of a ray or sphere cast. The pointers are valid until the scene changes; keep
// a Handle if the hit must outlive the current callback.
struct RaycastHit {
    Vector3 point{0.f};
    Vector3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // empty for static colliders

    GameObject* gameObject() const;
};

}  // namespace engine
