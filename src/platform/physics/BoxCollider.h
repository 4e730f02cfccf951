#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size) : size_(size) {}
    // Full edge lengths in the collider's own space.
    Vector3 size() const { return size_; }
    void size(const Vector3& value);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

private:
    Vector3 size_{1.f};
};

}  // namespace engine
