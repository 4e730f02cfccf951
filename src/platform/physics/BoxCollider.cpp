/*
 * Turns a box's edge lengths and world scale into a Bullet box shape, and reports a change of
 * geometry whenever the size is set.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace engine {

void BoxCollider::size(const Vector3& value) {
    size_ = value;
    GeometryChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    const Vector3 half = size_ * scale * 0.5f;
    if (!bt::Finite(half) || half.x <= 0.f || half.y <= 0.f || half.z <= 0.f) {
        Refuse("Box collider of zero, negative or non-finite size");
        return nullptr;
    }
    auto shape = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Bullet keeps the margin inside the box; small boxes need a smaller one.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    // Core plus margin must add up to the half extents: a smallest half of 0.1 gives margin 0.02
    // and a core of 0.08 there.
    shape->setImplicitShapeDimensions(bt::ToBt(half) - btVector3(1, 1, 1) * shape->getMargin());
    return shape;
}

}  // namespace engine
