#include "combat/DeformableMesh.h"

#include <algorithm>
#include <cmath>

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

// The rule for one vertex and one contact point; both dent paths call it so they agree
// to the bit. `jitter` is the vertex's unit jitter for this point.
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
    jitter_.resize(n);
    for (std::size_t v = 0; v < n; ++v) jitter_[v] = Jitter(original_[v]);

    const auto& tris = mesh_->triangles();
    triStart_.assign(n + 1, 0);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        if (tris[i] < n && tris[i + 1] < n && tris[i + 2] < n)
            for (int k = 0; k < 3; ++k) ++triStart_[tris[i + k] + 1];
    for (std::size_t v = 0; v < n; ++v) triStart_[v + 1] += triStart_[v];
    triItems_.assign(triStart_[n], 0);
    std::vector<std::uint32_t> fill(triStart_.begin(), triStart_.end() - 1);
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        if (tris[i] < n && tris[i + 1] < n && tris[i + 2] < n)
            for (int k = 0; k < 3; ++k) triItems_[fill[tris[i + k]]++] = static_cast<std::uint32_t>(i);
    faceNormal_.assign(tris.size() / 3, Vector3(0.f));
    faceMark_.assign(tris.size() / 3, 0);
    const std::vector<Vector3>& verts = mesh_->vertices();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        if (tris[i] < n && tris[i + 1] < n && tris[i + 2] < n)
            faceNormal_[i / 3] = glm::cross(verts[tris[i + 1]] - verts[tris[i]], verts[tris[i + 2]] - verts[tris[i]]);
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
    std::uint32_t size = 64;
    while (size < 2 * n) size <<= 1;
    mask_ = size - 1;
    std::vector<std::uint32_t> key(n);
    bucketStart_.assign(size + 1, 0);
    for (std::size_t v = 0; v < n; ++v) {
        const Vector3 c = glm::floor(original_[v] / cell_);
        key[v] = CellHash(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z));
        ++bucketStart_[key[v] + 1];
    }
    for (std::uint32_t b = 0; b < size; ++b) bucketStart_[b + 1] += bucketStart_[b];
    bucketItems_.assign(n, 0);
    bucketMark_.assign(size, 0);
    std::vector<std::uint32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
    for (std::size_t v = 0; v < n; ++v) bucketItems_[fill[key[v]]++] = static_cast<std::uint32_t>(v);
}

void DeformableMesh::Gather(const Vector3& p, float reach, std::vector<std::uint32_t>& out) {
    out.clear();
    const Vector3 lo = glm::floor((p - Vector3(reach)) / cell_);
    const Vector3 hi = glm::floor((p + Vector3(reach)) / cell_);
    const Vector3 span = hi - lo + Vector3(1.f);
    // A reach far wider than the cells (dents grown without limit): walking every vertex
    // is cheaper than walking that many cells.
    if (!Finite(span) || span.x * span.y * span.z > static_cast<float>(original_.size())) {
        out.resize(original_.size());
        for (std::uint32_t v = 0; v < out.size(); ++v) out[v] = v;
        return;
    }
    // Distinct cells may share a bucket: each bucket is taken once. Cells whose box lies
    // wholly beyond the reach are skipped.
    const std::uint32_t mark = NextMark();
    const float reach2 = reach * reach;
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
                if (bucketMark_[b] == mark) continue;
                bucketMark_[b] = mark;
                out.insert(out.end(), bucketItems_.begin() + bucketStart_[b],
                           bucketItems_.begin() + bucketStart_[b + 1]);
            }
        }
    }
}

void DeformableMesh::MarkMoved(std::uint32_t v) {
    if (isMoved_[v]) return;
    isMoved_[v] = 1;
    moved_.push_back(v);
}

int DeformableMesh::Dent(const std::vector<Vector3>& localPoints, const Vector3& localVector, float cos,
                         const Quaternion& rot, const Settings& s, std::uint32_t seed) {
    if (!mesh_ || original_.empty() || !UsableDent(localVector, cos, s)) return 0;
    if (mesh_->vertexCount() != static_cast<int>(original_.size())) return 0;
    if (gridRadius_ != s.damageRadius) {
        gridRadius_ = s.damageRadius;
        BuildGrid(s.damageRadius * 0.5f);
    }
    std::vector<Vector3>& verts = mesh_->mutableVertices();
    const bool turned = rot != Quaternion(1.f, 0.f, 0.f, 0.f);
    changed_.clear();
    const std::uint32_t changedMark = NextMark();
    int moves = 0;
    for (std::size_t k = 0; k < localPoints.size(); ++k) {
        const Vector3& p = localPoints[k];
        if (!Finite(p)) continue;
        const Quaternion turn = PointTurn(seed, k);
        Gather(p, s.damageRadius + maxOffset_, candidates_);
        float grown = maxOffset_;
        // A cheap test first, a little wider than the rule's so it never drops a vertex the
        // rule would move; the rule itself decides.
        const float near = s.damageRadius * 1.0001f + 1e-6f;
        const float near2 = near * near;
        for (std::uint32_t v : candidates_) {
            const Vector3 gap = p - verts[v];
            if (glm::dot(gap, gap) >= near2) continue;
            if (!MoveVertex(verts[v], original_[v], p, localVector, cos, turn * jitter_[v], rot, turned, s)) continue;
            ++moves;
            MarkMoved(v);
            if (stamp_[v] != changedMark) {
                stamp_[v] = changedMark;
                changed_.push_back(v);
            }
            grown = std::max(grown, glm::length(verts[v] - original_[v]));
        }
        maxOffset_ = grown;
    }
    if (moves > 0) Publish(changed_);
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
    if (!mesh_ || moved_.empty()) return false;
    if (mesh_->vertexCount() != static_cast<int>(original_.size())) return false;
    const float t = std::clamp(2.f * dt, 0.f, 1.f);
    std::vector<Vector3>& verts = mesh_->mutableVertices();
    bool damaged = false;
    float offset2 = 0.f;
    const float threshold2 = threshold * threshold;
    for (std::uint32_t v : moved_) {
        verts[v] += (original_[v] - verts[v]) * t;
        const Vector3 gap = original_[v] - verts[v];
        const float d2 = glm::dot(gap, gap);
        damaged |= d2 >= threshold2;
        offset2 = std::max(offset2, d2);
    }
    const float offset = std::sqrt(offset2);
    maxOffset_ = offset;
    Publish(moved_);
    return damaged;
}

void DeformableMesh::Restore() {
    if (!mesh_ || moved_.empty() || mesh_->vertexCount() != static_cast<int>(original_.size())) return;
    std::vector<Vector3>& verts = mesh_->mutableVertices();
    for (std::uint32_t v : moved_) verts[v] = original_[v];
    changed_ = moved_;
    for (std::uint32_t v : moved_) isMoved_[v] = 0;
    moved_.clear();
    maxOffset_ = 0.f;
    Publish(changed_);
}

std::uint32_t DeformableMesh::NextMark() {
    if (++stampValue_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        std::fill(bucketMark_.begin(), bucketMark_.end(), 0);
        std::fill(faceMark_.begin(), faceMark_.end(), 0);
        stampValue_ = 1;
    }
    return stampValue_;
}

void DeformableMesh::RefreshNormals(const std::vector<std::uint32_t>& changed) {
    const auto& tris = mesh_->triangles();
    std::vector<Vector3>& normals = MutableNormals();
    if (tris.empty() || normals.size() != original_.size()) return;
    const std::vector<Vector3>& verts = mesh_->vertices();
    // Faces touching a moved vertex get their cross product again, once each; then every
    // corner of those faces sums its faces, as a full recalculation would.
    const std::uint32_t faceMark = NextMark();
    affected_.clear();
    for (std::uint32_t v : changed)
        for (std::uint32_t i = triStart_[v]; i < triStart_[v + 1]; ++i) {
            const std::uint32_t t = triItems_[i];
            if (faceMark_[t / 3] == faceMark) continue;
            faceMark_[t / 3] = faceMark;
            const Vector3& a = verts[tris[t]];
            faceNormal_[t / 3] = glm::cross(verts[tris[t + 1]] - a, verts[tris[t + 2]] - a);
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t u = tris[t + k];
                if (stamp_[u] == faceMark) continue;
                stamp_[u] = faceMark;
                affected_.push_back(u);
            }
        }
    for (std::uint32_t u : affected_) {
        Vector3 sum(0.f);
        for (std::uint32_t i = triStart_[u]; i < triStart_[u + 1]; ++i) sum += faceNormal_[triItems_[i] / 3];
        const float len = glm::length(sum);
        normals[u] = len > 1e-12f ? sum * (1.f / len) : Vector3(0.f, 1.f, 0.f);
    }
}

std::vector<Vector3>& DeformableMesh::MutableNormals() {
    // Written in place, sparing a copy of every normal per dent; Publish tells the mesh
    // which vertices changed.
    return mesh_->mutableNormals();
}

void DeformableMesh::Publish(const std::vector<std::uint32_t>& changed) {
    RefreshNormals(changed);
    // The bounds only have to enclose the mesh: they are walked again only when a moved
    // vertex left them (dents mostly push inwards, the repair goes back inside).
    const engine::Bounds& b = mesh_->bounds();
    const Vector3 lo = b.min(), hi = b.max();
    const std::vector<Vector3>& verts = mesh_->vertices();
    bool inside = b.extents != Vector3(0.f) || verts.empty();
    for (std::size_t i = 0; inside && i < changed.size(); ++i) {
        const Vector3& v = verts[changed[i]];
        inside = v.x >= lo.x && v.y >= lo.y && v.z >= lo.z && v.x <= hi.x && v.y <= hi.y && v.z <= hi.z;
    }
    if (!inside) mesh_->RecalculateBounds();
    // Only the vertices that moved and those whose normals were redone go to the GPU.
    std::uint32_t first = ~0u, last = 0;
    for (const std::vector<std::uint32_t>* list :
         {&changed, static_cast<const std::vector<std::uint32_t>*>(&affected_)})
        for (std::uint32_t v : *list) {
            first = std::min(first, v);
            last = std::max(last, v);
        }
    if (first <= last) mesh_->MarkVerticesChanged(static_cast<int>(first), static_cast<int>(last - first + 1));
}
