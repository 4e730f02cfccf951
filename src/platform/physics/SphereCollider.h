/*
 * Sphere collider holding an unscaled radius; the constructor stores it as is, and range checks
 * wait until CreateShape() has applied the scale.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}
    float radius() const { return radius_; }
    void radius(float value);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
