#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/geometry/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws. Meshes are shared: editing the
// vertices of one (a dent) shows on every filter that holds it.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void sharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
