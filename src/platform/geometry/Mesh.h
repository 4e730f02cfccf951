#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/MathTypes.h"

namespace engine {

struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
};

// Triangle mesh kept on the CPU: the game reads and writes its vertices (dents), and the
// renderer re-uploads it whenever `version()` changes. No graphics API in here.
class Mesh {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void vertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return normals_; }
    void normals(std::vector<Vector3> n);
    const std::vector<Vector4>& colors() const { return colors_; }
    void colors(std::vector<Vector4> c);
    const std::vector<Vector2>& uv() const { return uv_; }
    void uv(std::vector<Vector2> t);
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    void triangles(std::vector<std::uint32_t> indices);

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Tells the renderer the arrays changed after edits made in place.
    void MarkChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

    // Mutable access for bulk edits; call MarkChanged() afterwards.
    std::vector<Vector3>& mutableVertices() { return vertices_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
