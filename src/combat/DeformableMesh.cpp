#include "combat/DeformableMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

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

std::uint32_t PointSeed(std::uint32_t seed, std::size_t point) {
    return Mix(seed + static_cast<std::uint32_t>(point) * 0x9E3779B9U);
}

// The rule for one vertex and one contact point; both dent paths call it so they agree
// to the bit.
inline bool MoveVertex(Vector3& v, const Vector3& o, const Vector3& p, const Vector3& impact, float cos,
                       const Quaternion& rot, const DeformableMesh::Settings& s, std::uint32_t seed) {
    const float d = glm::length(p - v);
    if (!(d < s.damageRadius)) return false;
    const Vector3 push = impact * ((s.damageRadius - d) / s.damageRadius) * cos +
                         DeformableMesh::Jitter(seed, o) * (s.randomizeVertices / 500.f);
    v += rot * push;
    if (s.maximumDamage > 0.f) {
        const Vector3 off = v - o;
        const float len = glm::length(off);
        if (len > s.maximumDamage) v = o + off * (s.maximumDamage / len);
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
    normals_ = mesh_->normals();
    isMoved_.assign(n, 0);
    stamp_.assign(n, 0);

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
}

Vector3 DeformableMesh::Jitter(std::uint32_t seed, const Vector3& original) {
    const auto q = [](float f) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(f * 1000.f))); };
    std::uint32_t h = Mix(seed ^ Mix(q(original.x) ^ Mix(q(original.y) ^ Mix(q(original.z)))));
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
    std::vector<std::uint32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
    for (std::size_t v = 0; v < n; ++v) bucketItems_[fill[key[v]]++] = static_cast<std::uint32_t>(v);
}

void DeformableMesh::Gather(const Vector3& p, float reach, std::vector<std::uint32_t>& out) const {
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
    for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x)
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
            for (int z = static_cast<int>(lo.z); z <= static_cast<int>(hi.z); ++z) {
                const std::uint32_t b = CellHash(x, y, z);
                out.insert(out.end(), bucketItems_.begin() + bucketStart_[b], bucketItems_.begin() + bucketStart_[b + 1]);
            }
    // Distinct cells may share a bucket.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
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
    if (cell_ != s.damageRadius) BuildGrid(s.damageRadius);
    std::vector<Vector3>& verts = mesh_->mutableVertices();
    changed_.clear();
    int moves = 0;
    for (std::size_t k = 0; k < localPoints.size(); ++k) {
        const Vector3& p = localPoints[k];
        if (!Finite(p)) continue;
        const std::uint32_t pointSeed = PointSeed(seed, k);
        Gather(p, s.damageRadius + maxOffset_, candidates_);
        float grown = maxOffset_;
        for (std::uint32_t v : candidates_) {
            if (!MoveVertex(verts[v], original_[v], p, localVector, cos, rot, s, pointSeed)) continue;
            ++moves;
            MarkMoved(v);
            changed_.push_back(v);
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
    for (std::size_t k = 0; k < localPoints.size(); ++k) {
        if (!Finite(localPoints[k])) continue;
        const std::uint32_t pointSeed = PointSeed(seed, k);
        for (std::size_t v = 0; v < vertices.size(); ++v)
            MoveVertex(vertices[v], original[v], localPoints[k], localVector, cos, rot, s, pointSeed);
    }
}

bool DeformableMesh::RepairStep(float dt, float threshold) {
    if (!mesh_ || moved_.empty()) return false;
    if (mesh_->vertexCount() != static_cast<int>(original_.size())) return false;
    const float t = std::clamp(2.f * dt, 0.f, 1.f);
    std::vector<Vector3>& verts = mesh_->mutableVertices();
    bool damaged = false;
    float offset = 0.f;
    for (std::uint32_t v : moved_) {
        verts[v] += (original_[v] - verts[v]) * t;
        const float d = glm::length(original_[v] - verts[v]);
        damaged |= d >= threshold;
        offset = std::max(offset, d);
    }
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

void DeformableMesh::RefreshNormals(const std::vector<std::uint32_t>& changed) {
    const auto& tris = mesh_->triangles();
    if (tris.empty() || normals_.size() != original_.size()) return;
    const std::vector<Vector3>& verts = mesh_->vertices();
    if (++stampValue_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampValue_ = 1;
    }
    candidates_.clear();
    for (std::uint32_t v : changed)
        for (std::uint32_t i = triStart_[v]; i < triStart_[v + 1]; ++i)
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t u = tris[triItems_[i] + k];
                if (stamp_[u] == stampValue_) continue;
                stamp_[u] = stampValue_;
                candidates_.push_back(u);
            }
    // The same sum as a full recalculation: every face's cross product, unnormalised.
    for (std::uint32_t u : candidates_) {
        Vector3 sum(0.f);
        for (std::uint32_t i = triStart_[u]; i < triStart_[u + 1]; ++i) {
            const std::uint32_t t = triItems_[i];
            const Vector3& a = verts[tris[t]];
            sum += glm::cross(verts[tris[t + 1]] - a, verts[tris[t + 2]] - a);
        }
        const float len = glm::length(sum);
        normals_[u] = len > 1e-12f ? sum / len : Vector3(0.f, 1.f, 0.f);
    }
}

void DeformableMesh::Publish(const std::vector<std::uint32_t>& changed) {
    RefreshNormals(changed);
    if (normals_.size() == original_.size() && !mesh_->triangles().empty()) mesh_->normals(normals_);
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
}
