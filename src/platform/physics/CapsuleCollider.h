#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A capsule along its local Y axis; `height` is the full length including both caps.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height) : radius_(radius), height_(height) {}
    float radius() const { return radius_; }
    void radius(float value);
    float height() const { return height_; }
    void height(float value);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
};

}  // namespace engine
