#include "platform/geometry/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::vertices(std::vector<Vector3> v) {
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
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    const std::size_t n = vertices_.size();
    normals_.assign(n, Vector3(0.f));
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // The vertices may have been replaced by fewer since the triangles were set.
        if (a >= n || b >= n || c >= n) continue;
        // Clockwise triangles face the viewer in a left-handed world.
        const Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vector3(0.f, 1.f, 0.f);
    }
    MarkChanged();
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
