#pragma once

#include <memory>
#include <vector>

#include "combat/DeformableMesh.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {
class Collision;
class GameObject;
class MeshFilter;
class Transform;
}  // namespace engine

// The dents of one truck: which of its meshes dent (each its own copy), how a hard contact
// turns into a dent, and the repair that pulls them back out. Opponents (EnemyDamage) and
// the player's truck (PlayerDents) use the same rule.
class TruckDents {
public:
    struct Result {
        bool dented = false;
        int meshesDented = 0;  // dent operations made (one per deformable mesh)
    };

    DeformableMesh::Settings settings;
    float damageMultiplier = 1.f;
    float minimumVertDistanceForDamagedMesh = 0.002f;
    engine::Quaternion rot{1.f, 0.f, 0.f, 0.f};

    // Picks the meshes under `truck` when `filters` is empty (not the wheels, nothing tagged
    // "Health"), gives each filter a mesh of its own, stores the undamaged shapes and prepares
    // them for dents with the current `settings`.
    void Init(engine::GameObject& truck, std::vector<engine::Handle<engine::MeshFilter>>& filters,
              const std::vector<engine::Handle<engine::Transform>>& wheels);
    bool initialised() const { return initialised_; }

    // The dent of one contact, seen from `truck`. The part of the impact along the truck's
    // up axis is taken out; nothing happens below `minimumCollisionForce`.
    Result Dent(const engine::Collision& collision, const engine::Transform& truck, float minimumCollisionForce,
                engine::Vector3* localVector = nullptr);
    // One repair frame; true when every vertex is back (within the threshold).
    bool Repair(float dt);

    int meshCount() const { return static_cast<int>(meshes_.size()); }
    DeformableMesh* mesh(int i) const { return meshes_[i].get(); }

private:
    std::vector<engine::Handle<engine::MeshFilter>> filters_;
    std::vector<engine::Handle<engine::Transform>> nodes_;
    std::vector<std::unique_ptr<DeformableMesh>> meshes_;
    std::vector<engine::Vector3> points_;
    bool initialised_ = false;
};
