/*
 * Builds a Bullet cylinder around the local Y axis, refusing sizes without volume.
 */
#include "platform/physics/CylinderCollider.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"

namespace engine {

void CylinderCollider::radius(float value) {
    radius_ = value;
    GeometryChanged();
}
void CylinderCollider::height(float value) {
    height_ = value;
    GeometryChanged();
}

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const Vector3& scale) const {
    // The section stays round, so the wider scale wins: radius 0.5 at scale (2, 1, 3) gives 1.5.
    const float r = radius_ * std::max(scale.x, scale.z);
    const float h = height_ * scale.y;
    if (!bt::Finite(r) || !bt::Finite(h) || r <= 0.f || h <= 0.f) {
        Refuse("Cylinder collider of zero, negative or non-finite size");
        return nullptr;
    }
    auto shape = std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r));
    // Thin cylinders get less margin: r 0.1 with h 1 gives 0.02.
    shape->setMargin(std::min(0.04f, 0.2f * std::min(r, h * 0.5f)));
    return shape;
}

}  // namespace engine
