#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A cylinder along its local Y axis (drums, barrels, wheels turned on their side).
class CylinderCollider final : public Collider {
public:
    CylinderCollider() = default;
    CylinderCollider(float radius, float height) : radius_(radius), height_(height) {}
    float radius() const { return radius_; }
    void radius(float value);
    float height() const { return height_; }
    void height(float value);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 1.f;
};

}  // namespace engine
