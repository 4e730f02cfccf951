/*
 * Turns a stored point cloud into a Bullet convex hull, with the scale baked into the points and
 * degenerate input refused.
 */
#include "platform/physics/ConvexHullCollider.h"

#include "platform/physics/BulletConvert.h"

namespace engine {

void ConvexHullCollider::points(std::vector<Vector3> value) {
    points_ = std::move(value);
    GeometryChanged();
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::CreateShape(const Vector3& scale) const {
    if (points_.size() < 4) {
        Refuse("Convex hull collider with fewer than 4 points");
        return nullptr;
    }
    Vector3 lo(1e30f), hi(-1e30f);
    auto shape = std::make_unique<btConvexHullShape>();
    for (const Vector3& p : points_) {
        const Vector3 s = p * scale;
        if (!bt::Finite(s)) {
            Refuse("Convex hull collider with a non-finite point");
            return nullptr;
        }
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
        // The false puts off Bullet's bounds update, which would otherwise walk the points again
        // at each add; recalcLocalAabb() does it once.
        shape->addPoint(bt::ToBt(s), false);
    }
    const Vector3 extent = hi - lo;
    if (extent.x <= 1e-5f || extent.y <= 1e-5f || extent.z <= 1e-5f) {
        Refuse("Flat convex hull collider");
        return nullptr;
    }
    shape->recalcLocalAabb();
    // Cuts the cloud down to the hull's own vertices, so collision tests walk fewer points.
    shape->optimizeConvexHull();
    return shape;
}

}  // namespace engine
