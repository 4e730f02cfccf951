#pragma once

#include <memory>

#include "platform/geometry/Mesh.h"
#include "platform/physics/Collider.h"

namespace engine {

// A static triangle mesh (level geometry, ramps). The mesh is copied when the shape is
// built; call mesh() again after editing it. Refused under a moving body.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void mesh(std::shared_ptr<const Mesh> value);

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    bool staticOnly() const override { return true; }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
