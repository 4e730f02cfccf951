/*
 * Makes a Bullet sphere from the radius times the largest scale axis, since a btSphereShape cannot
 * be stretched. Radius 0.5 under scale (1, 3, 2) gives 1.5; a negative uniform scale yields null.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"

namespace engine {

void SphereCollider::radius(float value) {
    radius_ = value;
    GeometryChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    const float r = radius_ * std::max({scale.x, scale.y, scale.z});
    if (!bt::Finite(r) || r <= 0.f) {
        Refuse("Sphere collider of zero, negative or non-finite radius");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
