/*
 * Copies a mesh's scaled triangles into a Bullet triangle shape that owns them, refusing meshes
 * with nothing usable or with bad indices or vertices.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/BulletConvert.h"

namespace engine {

namespace {
// Bullet's mesh shape only points at its triangles; this one keeps them.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};
// Bases are built in the order listed and destroyed in reverse, so the triangles exist before the
// Bullet shape reads them and until it is gone.
class OwningMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
public:
    // Reads `triangles`, not `mesh`, which is null once moved from.
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};
}  // namespace

void MeshCollider::mesh(std::shared_ptr<const Mesh> value) {
    mesh_ = std::move(value);
    GeometryChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    if (!mesh_) {
        Refuse("Mesh collider without a mesh");
        return nullptr;
    }
    const auto& v = mesh_->vertices();
    const auto& t = mesh_->triangles();
    if (t.empty() || t.size() % 3 != 0) {
        Refuse("Mesh collider whose mesh has no whole triangles");
        return nullptr;
    }
    auto tris = std::make_unique<btTriangleMesh>();
    int kept = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) {
            Refuse("Mesh collider with a triangle index out of range");
            return nullptr;
        }
        // Scale goes into the vertices, so the Bullet shape itself stays unscaled.
        const Vector3 a = v[t[i]] * scale, b = v[t[i + 1]] * scale, c = v[t[i + 2]] * scale;
        if (!bt::Finite(a) || !bt::Finite(b) || !bt::Finite(c)) {
            Refuse("Mesh collider with a non-finite vertex");
            return nullptr;
        }
        if (glm::length(glm::cross(b - a, c - a)) <= 1e-9f) continue;  // slivers only cost
        // The false skips Bullet's search for duplicate vertices, a scan of those already stored.
        tris->addTriangle(bt::ToBt(a), bt::ToBt(b), bt::ToBt(c), false);
        ++kept;
    }
    // Counted apart from t.size(), as slivers were left out.
    if (kept == 0) {
        Refuse("Mesh collider whose triangles all have zero area");
        return nullptr;
    }
    return std::make_unique<OwningMeshShape>(std::move(tris));
}

}  // namespace engine
