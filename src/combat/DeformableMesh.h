#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/MathTypes.h"

namespace engine {
class Mesh;
}

// One dentable mesh of a truck: its undamaged vertices, and the only code that moves its
// vertices (dents, repair) and keeps normals right and bounds enclosing afterwards. A dent
// only looks at vertices near the contact (a grid over the undamaged shape); the repair only
// walks the vertices that were ever moved; normals are redone only around what moved.
class DeformableMesh {
public:
    struct Settings {
        float damageRadius = 0.5f;
        float randomizeVertices = 1.f;  // jitter strength, divided by 500
        float maximumDamage = 0.5f;     // 0 or less: no limit
    };

    explicit DeformableMesh(std::shared_ptr<engine::Mesh> mesh);

    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
    const std::vector<engine::Vector3>& originalVertices() const { return original_; }

    // Pushes vertices within damageRadius of each point (mesh-local, in order) along
    // `localVector` × falloff × cos, plus a jitter seeded by `seed`, then rotated by `rot`;
    // clamps each moved vertex to maximumDamage from its undamaged place. Returns how many
    // vertex moves it made. A non-finite impact, cos or setting moves nothing.
    int Dent(const std::vector<engine::Vector3>& localPoints, const engine::Vector3& localVector, float cos,
             const engine::Quaternion& rot, const Settings& settings, std::uint32_t seed);

    // Builds the lookup of near vertices for dents with these settings now, while the truck is
    // set up, rather than in the frame of its first hard contact.
    void Prepare(const Settings& settings);

    // One repair frame: every moved vertex closes the gap to its undamaged place by
    // 2 × dt. True while a vertex is still `threshold` or more away.
    bool RepairStep(float dt, float threshold);

    // The same dent applied the plain way: every vertex tested against every point. Kept
    // for the benchmark and the tests, which check both give the same shape.
    static void DentReference(std::vector<engine::Vector3>& vertices, const std::vector<engine::Vector3>& original,
                              const std::vector<engine::Vector3>& localPoints, const engine::Vector3& localVector,
                              float cos, const engine::Quaternion& rot, const Settings& settings, std::uint32_t seed);

    // The jitter direction of a vertex: a unit vector fixed by its undamaged place, so
    // vertices that share a place (hard edges) move together and no crack opens. Each
    // contact point turns it by a random rotation drawn from the dent's seed.
    static engine::Vector3 Jitter(const engine::Vector3& original);

    // Back to the undamaged shape at once.
    void Restore();
    int movedVertexCount() const { return static_cast<int>(movedCount_); }

private:
    // No vertex can be within `radius` of p.
    bool OutOfReach(const engine::Vector3& p, float radius) const;
    void BuildGrid(float cell);
    // The buckets (into gathered_) of the cells within `reach` of p whose vertices may lie
    // within `near` of it.
    void Gather(const engine::Vector3& p, float reach, float near);
    // Each bucket's box around where its vertices are now and where they belong.
    void FitBucketBoxes();
    std::uint32_t NextMark();
    // Moves the vertices of the gathered buckets near one contact point; returns how many
    // moved and the largest squared offset from the undamaged place among them.
    int DentAt(const engine::Vector3& p, const engine::Quaternion& turn, const engine::Vector3& localVector, float cos,
               const engine::Quaternion& rot, const Settings& s, std::uint32_t changedMark, float& offset2);
    void Publish(std::span<const std::uint32_t> changed);
    std::uint32_t CellHash(int x, int y, int z) const;

    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<engine::Vector3> original_;

    // Grid over the undamaged vertices: buckets by hashed cell. Each bucket's vertices sit
    // together in slots, a run padded to a multiple of four, one array per coordinate (the
    // current place, the undamaged place, the jitter) so four are worked on at once without
    // gathering them. Padding slots hold NaN, which is near nothing.
    float cell_ = 0.f;
    float gridRadius_ = 0.f;  // the damage radius the grid was built for
    std::uint32_t mask_ = 0;
    std::vector<std::uint32_t> slotStart_;   // bucket b: slots [slotStart_[b], slotStart_[b + 1])
    std::vector<std::uint32_t> slotVertex_;  // the vertex in a slot
    std::vector<std::uint32_t> slotOf_;      // the slot of a vertex
    std::vector<std::uint32_t> bucketOf_;
    std::vector<float> px_, py_, pz_, ox_, oy_, oz_, jx_, jy_, jz_;
    std::vector<std::uint32_t> bucketMark_;
    // Boxes around each bucket's vertices, now and undamaged: they only grow while the mesh
    // is dented, so a bucket whose vertices all lie far from a contact is skipped.
    std::vector<engine::Vector3> bucketLo_, bucketHi_;
    std::vector<std::uint32_t> gathered_;
    // The bounds and the boxes fit the mesh as it is (no dent since they were last fitted).
    bool snug_ = true;
    // How far any vertex is from its undamaged place at most (grows with dents).
    float maxOffset_ = 0.f;
    // Box of the vertices moved since the bounds were last grown or recomputed.
    engine::Vector3 movedLo_{std::numeric_limits<float>::infinity()};
    engine::Vector3 movedHi_{-std::numeric_limits<float>::infinity()};

    // Every vertex ever moved, the first movedCount_ entries (sized for all, so entries are
    // appended without a branch).
    std::vector<std::uint32_t> moved_;
    std::size_t movedCount_ = 0;
    std::vector<std::uint8_t> isMoved_;
    std::vector<std::uint32_t> changed_;  // moved by this dent, the first changedCount_
    std::size_t changedCount_ = 0;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t stampValue_ = 0;
};
