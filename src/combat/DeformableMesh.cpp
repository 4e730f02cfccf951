#include "combat/DeformableMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/FloatLanes.h"
#include "platform/geometry/Mesh.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// A random turn per contact point: the jitter of every vertex is its own fixed direction
// turned by it, so each dent jitters differently while vertices sharing a place move alike.
Quaternion PointTurn(std::uint32_t seed, std::size_t point) {
    std::uint32_t h = Mix(seed + static_cast<std::uint32_t>(point) * 0x9E3779B9U);
    Quaternion q;
    float* c[4] = {&q.w, &q.x, &q.y, &q.z};
    for (float* v : c) {
        h = Mix(h + 0x68E31DA4U);
        *v = static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.f;
    }
    const float len = glm::length(q);
    return len > 1e-3f ? q / len : Quaternion(1.f, 0.f, 0.f, 0.f);
}

// The rule for one vertex and one contact point, as the plain path applies it; DentAt does
// the same operations in the same order four vertices at a time, so both agree to the bit.
// `jitter` is the vertex's unit jitter for this point.
inline bool MoveVertex(Vector3& v, const Vector3& o, const Vector3& p, const Vector3& impact, float cos,
                       const Vector3& jitter, const Quaternion& rot, bool turned, const DeformableMesh::Settings& s) {
    const float d = glm::length(p - v);
    if (!(d < s.damageRadius)) return false;
    const Vector3 push =
        impact * ((s.damageRadius - d) / s.damageRadius) * cos + jitter * (s.randomizeVertices / 500.f);
    v += turned ? rot * push : push;
    if (s.maximumDamage > 0.f) {
        const Vector3 off = v - o;
        const float len2 = glm::dot(off, off);
        if (len2 > s.maximumDamage * s.maximumDamage) {
            const float len = std::sqrt(len2);
            if (len > s.maximumDamage) v = o + off * (s.maximumDamage / len);
        }
    }
    return true;
}

using namespace engine::lanes;

struct Lanes {
    F4 x, y, z;
};

// The quaternion turn of a vector as glm does it: v + (cross(q, v) × w + cross(q, cross(q, v))) × 2.
inline Lanes Turn(const Quaternion& q, const Lanes& v) {
    const F4 qx = Splat(q.x), qy = Splat(q.y), qz = Splat(q.z), qw = Splat(q.w), two = Splat(2.f);
    const Lanes uv{qy * v.z - v.y * qz, qz * v.x - v.z * qx, qx * v.y - v.x * qy};
    const Lanes uuv{qy * uv.z - uv.y * qz, qz * uv.x - uv.z * qx, qx * uv.y - uv.x * qy};
    return {v.x + ((uv.x * qw) + uuv.x) * two, v.y + ((uv.y * qw) + uuv.y) * two, v.z + ((uv.z * qw) + uuv.z) * two};
}

bool UsableDent(const Vector3& impact, float cos, const DeformableMesh::Settings& s) {
    return Finite(impact) && std::isfinite(cos) && std::isfinite(s.damageRadius) && s.damageRadius > 0.f &&
           std::isfinite(s.randomizeVertices) && std::isfinite(s.maximumDamage);
}

}  // namespace

DeformableMesh::DeformableMesh(std::shared_ptr<engine::Mesh> mesh) : mesh_(std::move(mesh)) {
    if (!mesh_) return;
    original_ = mesh_->vertices();
    const std::size_t n = original_.size();
    if (mesh_->normals().size() != n) mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
    isMoved_.assign(n, 0);
    stamp_.assign(n, 0);
    moved_.assign(n + 1, 0);
    changed_.assign(n + 1, 0);
}

Vector3 DeformableMesh::Jitter(const Vector3& original) {
    const auto q = [](float f) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(f * 1000.f)));
    };
    std::uint32_t h = Mix(q(original.x) ^ Mix(q(original.y) ^ Mix(q(original.z))));
    Vector3 r;
    for (int k = 0; k < 3; ++k) {
        h = Mix(h + 0x68E31DA4U);
        r[k] = static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.f;
    }
    const float len = glm::length(r);
    return len > 1e-4f ? r / len : Vector3(0.f, 1.f, 0.f);
}

std::uint32_t DeformableMesh::CellHash(int x, int y, int z) const {
    return (static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U ^
            static_cast<std::uint32_t>(z) * 83492791U) &
           mask_;
}

void DeformableMesh::BuildGrid(float cell) {
    cell_ = cell;
    const std::size_t n = original_.size();
    // Cells are as wide as the damage radius, so far fewer than the vertices: a bucket per
    // two vertices keeps collisions rare without a table that crowds out the cache.
    std::uint32_t size = 64;
    while (size < n / 2) size <<= 1;
    mask_ = size - 1;
    bucketOf_.resize(n);
    std::vector<std::uint32_t> count(size, 0);
    for (std::size_t v = 0; v < n; ++v) {
        const Vector3 c = glm::floor(original_[v] / cell_);
        bucketOf_[v] = CellHash(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z));
        ++count[bucketOf_[v]];
    }
    slotStart_.assign(size + 1, 0);
    for (std::uint32_t b = 0; b < size; ++b) slotStart_[b + 1] = slotStart_[b] + ((count[b] + 3) & ~3u);
    const std::size_t slots = slotStart_[size];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    slotVertex_.assign(slots, 0);
    slotOf_.resize(n);
    for (std::vector<float>* a : {&px_, &py_, &pz_}) a->assign(slots, nan);
    for (std::vector<float>* a : {&ox_, &oy_, &oz_, &jx_, &jy_, &jz_}) a->assign(slots, 0.f);
    const std::vector<Vector3>& verts = mesh_->vertices();
    std::vector<std::uint32_t> fill(slotStart_.begin(), slotStart_.end() - 1);
    for (std::size_t v = 0; v < n; ++v) {
        const std::uint32_t slot = fill[bucketOf_[v]]++;
        slotVertex_[slot] = static_cast<std::uint32_t>(v);
        slotOf_[v] = slot;
        const Vector3 j = Jitter(original_[v]);
        px_[slot] = verts[v].x, py_[slot] = verts[v].y, pz_[slot] = verts[v].z;
        ox_[slot] = original_[v].x, oy_[slot] = original_[v].y, oz_[slot] = original_[v].z;
        jx_[slot] = j.x, jy_[slot] = j.y, jz_[slot] = j.z;
    }
    bucketMark_.assign(size, 0);
    FitBucketBoxes();
}

void DeformableMesh::FitBucketBoxes() {
    if (bucketOf_.size() != original_.size()) return;
    bucketLo_.assign(bucketMark_.size(), Vector3(std::numeric_limits<float>::infinity()));
    bucketHi_.assign(bucketMark_.size(), Vector3(-std::numeric_limits<float>::infinity()));
    // The undamaged places too: the repair moves each vertex straight back to its own, so
    // the boxes hold every vertex all the way.
    const std::vector<Vector3>& verts = mesh_->vertices();
    for (std::size_t v = 0; v < verts.size(); ++v) {
        const std::uint32_t b = bucketOf_[v];
        bucketLo_[b] = glm::min(bucketLo_[b], glm::min(verts[v], original_[v]));
        bucketHi_[b] = glm::max(bucketHi_[b], glm::max(verts[v], original_[v]));
    }
}

void DeformableMesh::Gather(const Vector3& p, float reach, float near) {
    gathered_.clear();
    const Vector3 lo = glm::floor((p - Vector3(reach)) / cell_);
    const Vector3 hi = glm::floor((p + Vector3(reach)) / cell_);
    const Vector3 span = hi - lo + Vector3(1.f);
    // A reach far wider than the cells (dents grown without limit): walking every bucket
    // is cheaper than walking that many cells.
    if (!Finite(span) || span.x * span.y * span.z > static_cast<float>(bucketMark_.size())) {
        for (std::uint32_t b = 0; b < bucketMark_.size(); ++b)
            if (slotStart_[b] != slotStart_[b + 1]) gathered_.push_back(b);
        return;
    }
    // Distinct cells may share a bucket: each bucket is taken once. Cells whose box lies
    // wholly beyond the reach are skipped, and so are buckets whose vertices, where they are
    // now, all lie beyond `near` (the box is a little wider so rounding never drops one).
    const std::uint32_t mark = NextMark();
    const float reach2 = reach * reach;
    const float wide = near * 1.0001f + 1e-5f;
    const float near2 = wide * wide;
    const auto gap = [&](int c, float q) {
        const float a = static_cast<float>(c) * cell_, b = a + cell_;
        const float d = q < a ? a - q : (q > b ? q - b : 0.f);
        return d * d;
    };
    for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
        const float gx = gap(x, p.x);
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y) {
            const float gy = gx + gap(y, p.y);
            if (gy > reach2) continue;
            for (int z = static_cast<int>(lo.z); z <= static_cast<int>(hi.z); ++z) {
                if (gy + gap(z, p.z) > reach2) continue;
                const std::uint32_t b = CellHash(x, y, z);
                if (bucketMark_[b] == mark || slotStart_[b] == slotStart_[b + 1]) continue;
                bucketMark_[b] = mark;
                const Vector3 outside = glm::max(glm::max(bucketLo_[b] - p, p - bucketHi_[b]), Vector3(0.f));
                if (glm::dot(outside, outside) <= near2) gathered_.push_back(b);
            }
        }
    }
}

void DeformableMesh::Prepare(const Settings& s) {
    if (!mesh_ || original_.empty() || mesh_->vertexCount() != static_cast<int>(original_.size())) return;
    if (!std::isfinite(s.damageRadius) || s.damageRadius <= 0.f || gridRadius_ == s.damageRadius) return;
    gridRadius_ = s.damageRadius;
    BuildGrid(s.damageRadius);
}

int DeformableMesh::Dent(const std::vector<Vector3>& localPoints, const Vector3& localVector, float cos,
                         const Quaternion& rot, const Settings& s, std::uint32_t seed) {
    if (!mesh_ || original_.empty() || !UsableDent(localVector, cos, s)) return 0;
    if (mesh_->vertexCount() != static_cast<int>(original_.size())) return 0;
    changedCount_ = 0;
    const std::uint32_t changedMark = NextMark();
    int moves = 0;
    for (std::size_t k = 0; k < localPoints.size(); ++k) {
        const Vector3& p = localPoints[k];
        if (!Finite(p) || OutOfReach(p, s.damageRadius)) continue;
        // Settings changed since Prepare: built at the first point that comes near.
        Prepare(s);
        Gather(p, s.damageRadius + maxOffset_, s.damageRadius);
        float offset2 = 0.f;
        moves += DentAt(p, PointTurn(seed, k), localVector, cos, rot, s, changedMark, offset2);
        maxOffset_ = std::max(maxOffset_, std::sqrt(offset2));
    }
    if (moves > 0) {
        snug_ = false;
        Publish({changed_.data(), changedCount_});
    }
    return moves;
}

bool DeformableMesh::OutOfReach(const Vector3& p, float radius) const {
    // Every vertex lies in the bounds, or in the box of what this dent moved so far.
    const engine::Bounds& b = mesh_->bounds();
    const Vector3 lo = glm::min(b.min(), movedLo_), hi = glm::max(b.max(), movedHi_);
    // Widened so the rounding of the bounds' centre and extents never leaves a vertex out.
    const Vector3 size = glm::max(glm::abs(lo), glm::abs(hi));
    const float slack = 1e-5f * (1.f + std::max(std::max(size.x, size.y), size.z));
    const Vector3 gap = glm::max(glm::max(lo - p, p - hi) - Vector3(slack), Vector3(0.f));
    // Moving needs a distance under the radius; NaN bounds are never out of reach.
    return glm::dot(gap, gap) > radius * radius * 1.001f;
}

namespace {
bool Any(I4 mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }
float Least(F4 v) { return std::min(std::min(v[0], v[1]), std::min(v[2], v[3])); }
float Most(F4 v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); }
}  // namespace

int DeformableMesh::DentAt(const Vector3& p, const Quaternion& turn, const Vector3& impact, float cos,
                           const Quaternion& rot, const Settings& s, std::uint32_t changedMark, float& offset2) {
    // The rule of MoveVertex, four slots at a time: the same operations in the same order,
    // so the result is the rule's to the bit.
    Vector3* verts = mesh_->mutableVertices().data();
    float *px = px_.data(), *py = py_.data(), *pz = pz_.data();
    const float *ox = ox_.data(), *oy = oy_.data(), *oz = oz_.data();
    const float *jx = jx_.data(), *jy = jy_.data(), *jz = jz_.data();
    const bool turned = rot != Quaternion(1.f, 0.f, 0.f, 0.f);
    const bool limited = s.maximumDamage > 0.f;
    // A cheap test on the squared distance first, a little wider than the rule's.
    const float near = s.damageRadius * 1.0001f + 1e-6f;
    const F4 near2 = Splat(near * near);
    const F4 radius = Splat(s.damageRadius), cosine = Splat(cos), jitter = Splat(s.randomizeVertices / 500.f);
    const F4 limit = Splat(s.maximumDamage), limit2 = Splat(s.maximumDamage * s.maximumDamage);
    const Lanes push0{Splat(impact.x), Splat(impact.y), Splat(impact.z)};
    const Lanes at{Splat(p.x), Splat(p.y), Splat(p.z)};
    const F4 inf = Splat(std::numeric_limits<float>::infinity());
    F4 worst = Splat(0.f);
    int moves = 0;
    std::uint32_t* movedList = moved_.data();
    std::uint32_t* changedList = changed_.data();
    std::size_t movedCount = movedCount_, changedCount = changedCount_;
    for (std::uint32_t b : gathered_) {
        Lanes lo{inf, inf, inf}, hi{-inf, -inf, -inf};
        bool touched = false;
        for (std::uint32_t i = slotStart_[b]; i < slotStart_[b + 1]; i += 4) {
            const Lanes v{Load(px + i), Load(py + i), Load(pz + i)};
            const Lanes gap{at.x - v.x, at.y - v.y, at.z - v.z};
            const F4 d2 = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z;
            if (!Any(d2 < near2)) continue;
            const F4 d = Sqrt(d2);
            const I4 in = d < radius;
            if (!Any(in)) continue;
            const F4 falloff = (radius - d) / radius;
            const Lanes j = Turn(turn, {Load(jx + i), Load(jy + i), Load(jz + i)});
            Lanes push{push0.x * falloff * cosine + j.x * jitter, push0.y * falloff * cosine + j.y * jitter,
                       push0.z * falloff * cosine + j.z * jitter};
            if (turned) push = Turn(rot, push);
            const Lanes o{Load(ox + i), Load(oy + i), Load(oz + i)};
            Lanes n{v.x + push.x, v.y + push.y, v.z + push.z};
            Lanes off{n.x - o.x, n.y - o.y, n.z - o.z};
            F4 len2 = off.x * off.x + off.y * off.y + off.z * off.z;
            const I4 beyond = len2 > limit2;
            if (limited && Any(beyond)) {
                const F4 len = Sqrt(len2);
                const I4 over = beyond & (len > limit);
                const F4 scale = limit / len;
                n = {Select(over, o.x + off.x * scale, n.x), Select(over, o.y + off.y * scale, n.y),
                     Select(over, o.z + off.z * scale, n.z)};
                off = {n.x - o.x, n.y - o.y, n.z - o.z};
                len2 = off.x * off.x + off.y * off.y + off.z * off.z;
            }
            worst = Select(in & (len2 > worst), len2, worst);
            n = {Select(in, n.x, v.x), Select(in, n.y, v.y), Select(in, n.z, v.z)};
            Store(px + i, n.x);
            Store(py + i, n.y);
            Store(pz + i, n.z);
            // Lanes that did not move sit where they were, inside the box already; NaN
            // padding never wins a comparison.
            lo = {Select(n.x < lo.x, n.x, lo.x), Select(n.y < lo.y, n.y, lo.y), Select(n.z < lo.z, n.z, lo.z)};
            hi = {Select(n.x > hi.x, n.x, hi.x), Select(n.y > hi.y, n.y, hi.y), Select(n.z > hi.z, n.z, hi.z)};
            touched = true;
            // Lists appended without a branch on whether the vertex was already in them.
            for (int k = 0; k < 4; ++k) {
                if (!in[k]) continue;
                const std::uint32_t vertex = slotVertex_[i + static_cast<std::uint32_t>(k)];
                verts[vertex] = Vector3(n.x[k], n.y[k], n.z[k]);
                ++moves;
                movedList[movedCount] = vertex;
                movedCount += !isMoved_[vertex];
                isMoved_[vertex] = 1;
                changedList[changedCount] = vertex;
                changedCount += stamp_[vertex] != changedMark;
                stamp_[vertex] = changedMark;
            }
        }
        if (!touched) continue;
        const Vector3 least(Least(lo.x), Least(lo.y), Least(lo.z)), most(Most(hi.x), Most(hi.y), Most(hi.z));
        bucketLo_[b] = glm::min(bucketLo_[b], least);
        bucketHi_[b] = glm::max(bucketHi_[b], most);
        movedLo_ = glm::min(movedLo_, least);
        movedHi_ = glm::max(movedHi_, most);
    }
    movedCount_ = movedCount;
    changedCount_ = changedCount;
    offset2 = Most(worst);
    return moves;
}

void DeformableMesh::DentReference(std::vector<Vector3>& vertices, const std::vector<Vector3>& original,
                                   const std::vector<Vector3>& localPoints, const Vector3& localVector, float cos,
                                   const Quaternion& rot, const Settings& s, std::uint32_t seed) {
    if (!UsableDent(localVector, cos, s) || vertices.size() != original.size()) return;
    const bool turned = rot != Quaternion(1.f, 0.f, 0.f, 0.f);
    for (std::size_t k = 0; k < localPoints.size(); ++k) {
        if (!Finite(localPoints[k])) continue;
        const Quaternion turn = PointTurn(seed, k);
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            const float d = glm::length(localPoints[k] - vertices[v]);
            if (!(d < s.damageRadius)) continue;
            MoveVertex(vertices[v], original[v], localPoints[k], localVector, cos, turn * Jitter(original[v]), rot,
                       turned, s);
        }
    }
}

bool DeformableMesh::RepairStep(float dt, float threshold) {
    if (!mesh_ || movedCount_ == 0) return false;
    if (mesh_->vertexCount() != static_cast<int>(original_.size())) return false;
    const float t = std::clamp(2.f * dt, 0.f, 1.f);
    Vector3* verts = mesh_->mutableVertices().data();
    const Vector3* original = original_.data();
    float offset2 = 0.f;
    Vector3 lo = movedLo_, hi = movedHi_;
    const std::span<const std::uint32_t> moved(moved_.data(), movedCount_);
    // Only moved vertices have been dented, so the grid (built at the first dent) exists.
    float *px = px_.data(), *py = py_.data(), *pz = pz_.data();
    for (std::uint32_t v : moved) {
        const Vector3 o = original[v];
        const Vector3 now = verts[v] + (o - verts[v]) * t;
        verts[v] = now;
        const std::uint32_t slot = slotOf_[v];
        px[slot] = now.x, py[slot] = now.y, pz[slot] = now.z;
        const Vector3 gap = o - now;
        offset2 = std::max(offset2, glm::dot(gap, gap));
        lo = glm::min(lo, now);
        hi = glm::max(hi, now);
    }
    movedLo_ = lo;
    movedHi_ = hi;
    maxOffset_ = std::sqrt(offset2);
    Publish(moved);
    const bool damaged = offset2 >= threshold * threshold;
    // Back in shape: the bounds and the boxes of the grid, grown on the way, fit snugly again.
    if (!damaged && !snug_) {
        mesh_->RecalculateBounds();
        FitBucketBoxes();
        snug_ = true;
    }
    return damaged;
}

void DeformableMesh::Restore() {
    if (!mesh_ || movedCount_ == 0 || mesh_->vertexCount() != static_cast<int>(original_.size())) return;
    std::vector<Vector3>& verts = mesh_->mutableVertices();
    const std::span<const std::uint32_t> moved(moved_.data(), movedCount_);
    for (std::uint32_t v : moved) {
        verts[v] = original_[v];
        const std::uint32_t slot = slotOf_[v];
        px_[slot] = original_[v].x, py_[slot] = original_[v].y, pz_[slot] = original_[v].z;
        isMoved_[v] = 0;
    }
    maxOffset_ = 0.f;
    Publish(moved);
    movedCount_ = 0;
    mesh_->RecalculateBounds();
    FitBucketBoxes();
    snug_ = true;
}

std::uint32_t DeformableMesh::NextMark() {
    if (++stampValue_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        std::fill(bucketMark_.begin(), bucketMark_.end(), 0);
        stampValue_ = 1;
    }
    return stampValue_;
}

void DeformableMesh::Publish(std::span<const std::uint32_t> changed) {
    // Normals only around what moved; the mesh marks the moved vertices and the redone
    // normals changed, in one range.
    mesh_->RecalculateNormalsAround(changed);
    // The bounds only have to enclose the mesh: they grow to hold what moved, and are walked
    // in full only when the repair is done or the shape is restored.
    const engine::Bounds& b = mesh_->bounds();
    if (movedLo_.x <= movedHi_.x &&
        !(glm::all(glm::greaterThanEqual(movedLo_, b.min())) && glm::all(glm::lessThanEqual(movedHi_, b.max()))))
        mesh_->GrowBounds(movedLo_, movedHi_);
    movedLo_ = Vector3(std::numeric_limits<float>::infinity());
    movedHi_ = Vector3(-std::numeric_limits<float>::infinity());
}
