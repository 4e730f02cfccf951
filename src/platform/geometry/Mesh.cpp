#include "platform/geometry/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Normalised, or straight up for a vertex with no area around it.
inline Vector3 Unit(const Vector3& n) {
    const float len2 = n.x * n.x + n.y * n.y + n.z * n.z;
    return len2 > 1e-24f ? n * (1.f / std::sqrt(len2)) : Vector3(0.f, 1.f, 0.f);
}
}  // namespace

void Mesh::vertices(std::vector<Vector3> v) {
    if (v.size() != vertices_.size()) adjacencyValid_ = false;
    facesValid_ = false;
    vertices_ = std::move(v);
    MarkChanged();
}
void Mesh::normals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    MarkChanged();
}
void Mesh::colors(std::vector<Vector4> c) {
    colors_ = std::move(c);
    MarkChanged();
}
void Mesh::uv(std::vector<Vector2> t) {
    uv_ = std::move(t);
    MarkChanged();
}
void Mesh::triangles(std::vector<std::uint32_t> indices) {
    const auto n = vertices_.size();
    // Triangles naming vertices past the array would read out of bounds when drawn.
    if (indices.size() % 3 != 0) indices.resize(indices.size() - indices.size() % 3);
    for (std::size_t i = 0; i + 2 < indices.size();) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) {
            indices.erase(indices.begin() + static_cast<std::ptrdiff_t>(i),
                          indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
        } else {
            i += 3;
        }
    }
    triangles_ = std::move(indices);
    maxIndex_ = triangles_.empty() ? 0 : *std::max_element(triangles_.begin(), triangles_.end());
    adjacencyValid_ = false;
    MarkChanged();
}

void Mesh::MarkChanged() {
    ++version_;
    whole_ = true;
}

void Mesh::MarkVerticesChanged(int first, int count) {
    const int n = vertexCount();
    const int lo = std::clamp(first, 0, n), hi = std::clamp(first + std::max(count, 0), 0, n);
    if (hi <= lo) return;
    ++version_;
    Extend({lo, hi - lo});
}

void Mesh::Extend(VertexRange range) {
    if (whole_) return;
    if (changed_.empty()) {
        changed_ = range;
        return;
    }
    const int lo = std::min(changed_.first, range.first), hi = std::max(changed_.end(), range.end());
    changed_ = {lo, hi - lo};
}

void Mesh::ChangesUploaded() {
    whole_ = false;
    changed_ = {};
}

Vector3 Mesh::Face(const std::uint32_t* tri) const {
    // Clockwise triangles face the viewer in a left-handed world; the cross product's
    // length weighs each face by its area.
    const Vector3* v = vertices_.data();
    const Vector3 e1 = v[tri[1]] - v[tri[0]], e2 = v[tri[2]] - v[tri[0]];
    return {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
}

Vector3 Mesh::SumOfFaces(std::uint32_t vertex) const {
    Vector3 sum(0.f);
    for (std::uint32_t k = start_[vertex]; k < start_[vertex + 1]; ++k) sum += faces_[triangleOf_[k]];
    return sum;
}

void Mesh::RecalculateNormals() {
    const std::size_t n = vertices_.size();
    if (!adjacencyValid_ || start_.size() != n + 1) BuildAdjacency();
    // Two passes without a read of anything just written: every face once, then each
    // vertex's sum of its faces (in triangle order, as the partial redo adds them).
    const std::size_t count = triangles_.size() / 3;
    faces_.resize(count);
    const Vector3* v = vertices_.data();
    const std::uint32_t* t = triangles_.data();
    Vector3* face = faces_.data();
    const bool checked = triangles_.empty() || maxIndex_ < n;
    for (std::size_t i = 0; i < count; ++i, t += 3) {
        if (!checked && (t[0] >= n || t[1] >= n || t[2] >= n)) {
            face[i] = Vector3(0.f);
            continue;
        }
        const Vector3 a = v[t[0]], e1 = v[t[1]] - a, e2 = v[t[2]] - a;
        face[i] = Vector3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    }
    normals_.resize(n);
    Vector3* out = normals_.data();
    const std::uint32_t* start = start_.data();
    const std::uint32_t* around = triangleOf_.data();
    for (std::size_t i = 0; i < n; ++i) {
        float x = 0.f, y = 0.f, z = 0.f;
        for (std::uint32_t k = start[i]; k < start[i + 1]; ++k) {
            const Vector3& f = face[around[k]];
            x += f.x;
            y += f.y;
            z += f.z;
        }
        out[i] = Unit(Vector3(x, y, z));
    }
    facesValid_ = true;
    MarkChanged();
}

void Mesh::BuildAdjacency() {
    const std::size_t n = vertices_.size();
    start_.assign(n + 1, 0);
    const std::size_t count = triangles_.size() / 3;
    for (std::uint32_t i : triangles_)
        if (i < n) ++start_[i + 1];
    for (std::size_t i = 0; i < n; ++i) start_[i + 1] += start_[i];
    triangleOf_.resize(start_[n]);
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t tri = 0; tri < count; ++tri)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = triangles_[tri * 3 + static_cast<std::size_t>(k)];
            if (i < n) triangleOf_[fill[i]++] = static_cast<std::uint32_t>(tri);
        }
    marked_.assign(count, 0);
    vertexMarked_.assign(n, 0);
    adjacencyValid_ = true;
    facesValid_ = false;
}

void Mesh::RecalculateNormals(VertexRange moved) {
    const int n = vertexCount();
    const int lo = std::clamp(moved.first, 0, n), hi = std::clamp(moved.end(), 0, n);
    if (hi <= lo) return;
    // Without a full pass since the triangles or the vertex count changed, there are no
    // faces to start from.
    if (!facesValid_ || !adjacencyValid_ || start_.size() != vertices_.size() + 1 ||
        normals_.size() != vertices_.size() || maxIndex_ >= vertices_.size()) {
        RecalculateNormals();
        return;
    }
    // The faces of every triangle a moved vertex belongs to, then the normals of all their
    // vertices (some outside the range).
    const std::uint32_t* t = triangles_.data();
    for (int vertex = lo; vertex < hi; ++vertex) {
        const auto vi = static_cast<std::size_t>(vertex);
        for (std::uint32_t k = start_[vi]; k < start_[vi + 1]; ++k) {
            const std::uint32_t tri = triangleOf_[k];
            if (marked_[tri]) continue;
            marked_[tri] = 1;
            faces_[tri] = Face(t + static_cast<std::size_t>(tri) * 3);
            touched_.push_back(tri);
        }
    }
    std::uint32_t first = static_cast<std::uint32_t>(n), last = 0;
    for (std::uint32_t tri : touched_) {
        marked_[tri] = 0;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t vertex = t[static_cast<std::size_t>(tri) * 3 + static_cast<std::size_t>(c)];
            if (vertexMarked_[vertex]) continue;
            vertexMarked_[vertex] = 1;
            redo_.push_back(vertex);
        }
    }
    for (std::uint32_t vertex : redo_) {
        normals_[vertex] = Unit(SumOfFaces(vertex));
        vertexMarked_[vertex] = 0;
        first = std::min(first, vertex);
        last = std::max(last, vertex);
    }
    touched_.clear();
    redo_.clear();
    if (first <= last) MarkVerticesChanged(static_cast<int>(first), static_cast<int>(last - first + 1));
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
