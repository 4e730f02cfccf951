#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

// The convex hull of a point cloud in the collider's own space (at least 4 points).
class ConvexHullCollider final : public Collider {
public:
    ConvexHullCollider() = default;
    explicit ConvexHullCollider(std::vector<Vector3> points) : points_(std::move(points)) {}
    const std::vector<Vector3>& points() const { return points_; }
    void points(std::vector<Vector3> value);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> points_;
};

}  // namespace engine
