#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/MathTypes.h"

namespace engine {

class Collider;
class GameObject;
class Mesh;
class NavMesh;

// Bakes a navigation mesh with Recast from the level's static geometry, given as a soup of
// triangles in world space. The level set-up adds its ground, walls and props, builds once
// and hands the result to the NavCrowd system.
//
// Triangles use the engine's winding: the face whose Mesh::RecalculateNormals normal points
// up is the walkable side.
class NavMeshBuilder {
public:
    struct Settings {
        float cellSize = 0.3f;
        float cellHeight = 0.2f;
        // The agent the mesh is carved for: obstacles are grown by its radius.
        float agentHeight = 2.0f;
        float agentRadius = 1.0f;
        float agentMaxClimb = 0.9f;
        float agentMaxSlope = 45.0f;  // degrees
        float regionMinSize = 8.0f;
        float regionMergeSize = 20.0f;
        float edgeMaxLength = 12.0f;
        float edgeMaxError = 1.3f;
        float detailSampleDistance = 6.0f;
        float detailSampleMaxError = 1.0f;
    };

    NavMeshBuilder() = default;
    explicit NavMeshBuilder(const Settings& settings) : settings_(settings) {}

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    // Triangles given by index triples into `vertices`; indices out of range are skipped.
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices,
                      const Matrix4& localToWorld = Matrix4(1.f));
    void AddMesh(const Mesh& mesh, const Matrix4& localToWorld = Matrix4(1.f));
    // A solid box (its six faces) of `size`, centred at `center`, turned by `rotation`.
    void AddBox(const Vector3& center, const Vector3& size,
                const Quaternion& rotation = Quaternion(1.f, 0.f, 0.f, 0.f));
    // A flat quad facing up, centred at `center`, of `size.x` by `size.y` along world X and Z.
    void AddGround(const Vector3& center, const Vector2& size);
    // The static colliders (no body above them, not triggers, active and enabled) of the
    // object's tree, or of every loaded scene: boxes and meshes as they are, spheres,
    // capsules, cylinders and hulls by their bounding boxes. Returns how many were added.
    int AddStaticColliders(const GameObject& root);
    int AddStaticColliders();
    void Clear();

    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Bakes the mesh; logs the reason and returns null when nothing walkable comes out.
    std::unique_ptr<NavMesh> Build() const;

private:
    bool AddCollider(const Collider& collider);

    Settings settings_;
    std::vector<float> vertices_;  // x, y, z per vertex
    std::vector<int> indices_;
};

}  // namespace engine
