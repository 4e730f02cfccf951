/*
 * Builds a Bullet capsule from radius, full height and world scale; either setter reports the
 * change through GeometryChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"

namespace engine {

void CapsuleCollider::radius(float value) {
    radius_ = value;
    GeometryChanged();
}
void CapsuleCollider::height(float value) {
    height_ = value;
    GeometryChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    // Bullet's capsule is round, so the larger sideways scale wins.
    const float r = radius_ * std::max(scale.x, scale.z);
    const float h = height_ * scale.y;
    // Zero height passes and gives a sphere; r 0.5 and h 2 give a middle length of 1.
    if (!bt::Finite(r) || !bt::Finite(h) || r <= 0.f || h < 0.f) {
        Refuse("Capsule collider of zero, negative or non-finite size");
        return nullptr;
    }
    // A capsule shorter than its two caps is a sphere.
    return std::make_unique<btCapsuleShape>(r, std::max(0.f, h - 2.f * r));
}

}  // namespace engine
