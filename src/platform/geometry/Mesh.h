#pragma once

#include <cstdint>
#include <memory>
#include <span>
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

// A run of vertex indices [first, first + count).
struct VertexRange {
    int first = 0;
    int count = 0;
    int end() const { return first + count; }
    bool empty() const { return count <= 0; }
};

// Triangle mesh kept on the CPU: the game reads and writes its vertices (dents), and the
// renderer re-uploads it whenever `version()` changes. No graphics API in here.
//
// Edits in place: change mutableVertices() (and normals, colours, uv through theirs), then
// say which vertices moved with MarkVerticesChanged(first, count); RecalculateNormals(range)
// then redoes only the normals those vertices touch, and the renderer uploads only the
// vertices changed since its last upload. MarkChanged() (or replacing an array) changes
// the whole mesh.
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
    // Every normal, from the triangles around each vertex (area-weighted).
    void RecalculateNormals();
    // Only the normals of the triangles that use a vertex of `moved`: the normals of those
    // triangles' vertices, which may lie outside the range, are redone in full. Same result
    // as RecalculateNormals for a mesh whose other vertices did not move.
    void RecalculateNormals(VertexRange moved);
    // The same for any set of moved vertices (any order, repeats allowed), and marks them and
    // the redone normals changed at once. The normals away from them stay as they are, even
    // before the first full pass.
    void RecalculateNormalsAround(std::span<const std::uint32_t> moved);
    void RecalculateBounds();
    // Widens the bounds just enough to hold the box lo..hi as well; cheaper than a full
    // recalculation when a few vertices moved, at the price of bounds that may stay loose.
    void GrowBounds(const Vector3& lo, const Vector3& hi);
    const Bounds& bounds() const { return bounds_; }

    // Tells the renderer the arrays changed after edits made in place.
    void MarkChanged();
    // Tells the renderer vertices [first, first + count) changed in place (any of their
    // position, normal, colour or uv); the range is clamped to the mesh.
    void MarkVerticesChanged(int first, int count);
    std::uint64_t version() const { return version_; }

    // What changed since ChangesUploaded(): a vertex range, or the whole mesh.
    bool wholeChanged() const { return whole_; }
    VertexRange changedVertices() const { return changed_; }
    // The renderer has uploaded the current contents.
    void ChangesUploaded();

    // Mutable access for edits in place; call MarkVerticesChanged or MarkChanged afterwards.
    std::vector<Vector3>& mutableVertices() { return vertices_; }
    std::vector<Vector3>& mutableNormals() { return normals_; }
    std::vector<Vector4>& mutableColors() { return colors_; }

private:
    void Extend(VertexRange range);
    // Triangles around each vertex, built on first use after the triangles change.
    void BuildAdjacency();
    // A face normal padded to four floats, so one load and one add take all of it.
    struct alignas(16) Face4 {
        float v[4];
    };
    // Every face normal, as long as its area (zero for a triangle naming a missing vertex).
    // Needs the adjacency of the current triangles and vertex count.
    void ComputeFaces();
    // The faces of the moved vertices again, then the normals of all their corners.
    void RedoNormals(const std::uint32_t* moved, std::size_t count);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    std::uint32_t maxIndex_ = 0;  // the largest index in triangles_
    std::uint64_t version_ = 1;
    bool whole_ = true;
    VertexRange changed_;
    // Adjacency: the triangles of vertex v are triangleOf_[start_[v] .. start_[v + 1]).
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> triangleOf_;
    bool adjacencyValid_ = false;
    // Face normals of the last normal pass, kept so a partial redo starts from them.
    std::vector<Face4> faces_;
    bool facesValid_ = false;
    // Flags of a partial redo (set, walked in order, cleared), padded to whole 8-byte words
    // so the walk skips eight clean entries at a time.
    std::vector<std::uint8_t> faceDirty_, vertexDirty_;
    std::vector<std::uint32_t> rangeList_;  // a redone range as a list of its vertices
};

}  // namespace engine
