#include "platform/geometry/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/geometry/FloatLanes.h"

namespace engine {

namespace {
// Normalised, or straight up for a vertex with no area around it.
inline Vector3 Unit(const Vector3& n) {
    const float len2 = n.x * n.x + n.y * n.y + n.z * n.z;
    return len2 > 1e-24f ? n * (1.f / std::sqrt(len2)) : Vector3(0.f, 1.f, 0.f);
}

// Four floats in one register; each lane does exactly the scalar arithmetic, so the full
// pass and the redo around a dent agree to the bit.
using lanes::F4;
using lanes::I4;

// KT_MIX picks from two registers: lanes 0-3 are u's, 4-7 are w's.
#if defined(__clang__)
#define KT_LANES(v, a, b, c, d) __builtin_shufflevector(v, v, a, b, c, d)
#define KT_MIX(u, w, a, b, c, d) __builtin_shufflevector(u, w, a, b, c, d)
#else
#define KT_LANES(v, a, b, c, d) __builtin_shuffle(v, I4{a, b, c, d})
#define KT_MIX(u, w, a, b, c, d) __builtin_shuffle(u, w, I4{a, b, c, d})
#endif

// The area-weighted sum of the faces [k, end), added in order. Most vertices of a grid have
// six faces: those go without the loop's bookkeeping.
template <class Face>
inline F4 SumOf(const Face* face, const std::uint32_t* k, const std::uint32_t* end) {
    const auto at = [face](std::uint32_t i) {
        F4 f;
        std::memcpy(&f, face[i].v, sizeof f);
        return f;
    };
    F4 sum{0.f, 0.f, 0.f, 0.f};
    // Written out: the compiler keeps a loop of six.
    if (end - k == 6) return sum + at(k[0]) + at(k[1]) + at(k[2]) + at(k[3]) + at(k[4]) + at(k[5]);
    for (; k < end; ++k) sum += at(*k);
    return sum;
}

// The normal of `vertex`: the sum of the face normals around it, made unit.
template <class Face>
inline Vector3 NormalAround(const Face* face, const std::uint32_t* start, const std::uint32_t* around,
                            std::uint32_t vertex) {
    const F4 sum = SumOf(face, around + start[vertex], around + start[vertex + 1]);
    return Unit(Vector3(sum[0], sum[1], sum[2]));
}

// Lane k in all four.
template <int k, class V>
inline V Lane(V v) {
    return KT_LANES(v, k, k, k, k);
}

// Unit on four sums at once, lane for lane the arithmetic of Unit, written as four packed
// normals from `out`. Each 16-byte store runs into the next vertex, which the next store
// or call writes; `last` says there is no next vertex after the fourth.
inline void UnitOf4(F4 s0, F4 s1, F4 s2, F4 s3, float* out, bool last) {
    const F4 q0 = s0 * s0, q1 = s1 * s1, q2 = s2 * s2, q3 = s3 * s3;
    // x², y², z² of the four, one per lane.
    const F4 xy01 = KT_MIX(q0, q1, 0, 4, 1, 5), xy23 = KT_MIX(q2, q3, 0, 4, 1, 5);
    const F4 zw01 = KT_MIX(q0, q1, 2, 6, 3, 7), zw23 = KT_MIX(q2, q3, 2, 6, 3, 7);
    const F4 len2 = KT_MIX(xy01, xy23, 0, 1, 4, 5) + KT_MIX(xy01, xy23, 2, 3, 6, 7) + KT_MIX(zw01, zw23, 0, 1, 4, 5);
    const I4 some = len2 > lanes::Splat(1e-24f);
    const F4 inv = lanes::Splat(1.f) / lanes::Sqrt(len2);
    const F4 up{0.f, 1.f, 0.f, 0.f};
    const F4 n0 = lanes::Select(Lane<0>(some), s0 * Lane<0>(inv), up);
    const F4 n1 = lanes::Select(Lane<1>(some), s1 * Lane<1>(inv), up);
    const F4 n2 = lanes::Select(Lane<2>(some), s2 * Lane<2>(inv), up);
    const F4 n3 = lanes::Select(Lane<3>(some), s3 * Lane<3>(inv), up);
    std::memcpy(out, &n0, sizeof n0);
    std::memcpy(out + 3, &n1, sizeof n1);
    std::memcpy(out + 6, &n2, sizeof n2);
    std::memcpy(out + 9, &n3, last ? 3 * sizeof(float) : sizeof n3);
}

// Vertex i and whatever follows it: one 16-byte load, for any vertex but the last.
inline F4 Load4(const Vector3* v, std::uint32_t i) {
    F4 r;
    std::memcpy(&r, v + i, sizeof r);
    return r;
}

// Vertex i with a zero fourth lane, the last one too.
inline F4 Load3(const Vector3* v, std::uint32_t i, std::size_t n) {
    if (i + 1 >= n) return F4{v[i].x, v[i].y, v[i].z, 0.f};
    return (F4)((I4)Load4(v, i) & I4{-1, -1, -1, 0});
}

// Clockwise triangles face the viewer in a left-handed world; the cross product's length
// weighs each face by its area. Computed rotated, which takes one shuffle less and gives
// the same products and differences; the fourth lane comes out zero.
inline F4 Cross(F4 e1, F4 e2) {
    const F4 c = e1 * KT_LANES(e2, 1, 2, 0, 3) - KT_LANES(e1, 1, 2, 0, 3) * e2;
    return (F4)((I4)KT_LANES(c, 1, 2, 0, 3) & I4{-1, -1, -1, 0});
}
inline F4 FaceOf(const Vector3* v, std::size_t n, const std::uint32_t* tri) {
    const F4 a = Load3(v, tri[0], n);
    return Cross(Load3(v, tri[1], n) - a, Load3(v, tri[2], n) - a);
}
// The same for a triangle without the last vertex.
inline F4 InnerFaceOf(const Vector3* v, const std::uint32_t* tri) {
    const F4 a = Load4(v, tri[0]);
    return Cross(Load4(v, tri[1]) - a, Load4(v, tri[2]) - a);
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

void Mesh::ComputeFaces() {
    const std::size_t n = vertices_.size();
    const std::size_t count = triangles_.size() / 3;
    faces_.resize(count);
    const Vector3* v = vertices_.data();
    const std::uint32_t* t = triangles_.data();
    Face4* face = faces_.data();
    if (count != 0 && maxIndex_ < n) {
        // Only the faces of the last vertex need the careful load; the adjacency lists them
        // in order (twice for a triangle that names it twice).
        const std::uint32_t* careful = triangleOf_.data() + start_[n - 1];
        const std::uint32_t* carefulEnd = triangleOf_.data() + start_[n];
        for (std::size_t i = 0;;) {
            const std::size_t stop = careful < carefulEnd ? *careful : count;
            // Four faces a turn: the loop's own count and jump are a good part of one face.
#pragma GCC unroll 4
            for (; i < stop; ++i) {
                const F4 f = InnerFaceOf(v, t + 3 * i);
                std::memcpy(face[i].v, &f, sizeof f);
            }
            if (i == count) break;
            const F4 f = FaceOf(v, n, t + 3 * i);
            std::memcpy(face[i].v, &f, sizeof f);
            for (++i; careful < carefulEnd && *careful < i;) ++careful;
        }
    } else {
        for (std::size_t i = 0; i < count; ++i, t += 3) {
            F4 f{0.f, 0.f, 0.f, 0.f};
            if (t[0] < n && t[1] < n && t[2] < n) f = FaceOf(v, n, t);
            std::memcpy(face[i].v, &f, sizeof f);
        }
    }
    facesValid_ = true;
}

void Mesh::RecalculateNormals() {
    const std::size_t n = vertices_.size();
    if (!adjacencyValid_ || start_.size() != n + 1) BuildAdjacency();
    // Two passes without a read of anything just written: every face once, then each
    // vertex's sum of its faces (in triangle order, as the partial redo adds them), four
    // vertices at a time.
    ComputeFaces();
    normals_.resize(n);
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "normals are packed floats");
    float* out = reinterpret_cast<float*>(normals_.data());
    const Face4* face = faces_.data();
    const std::uint32_t* start = start_.data();
    const std::uint32_t* around = triangleOf_.data();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t *k0 = around + start[i], *k1 = around + start[i + 1], *k2 = around + start[i + 2],
                            *k3 = around + start[i + 3], *k4 = around + start[i + 4];
        UnitOf4(SumOf(face, k0, k1), SumOf(face, k1, k2), SumOf(face, k2, k3), SumOf(face, k3, k4), out + 3 * i,
                i + 4 == n);
    }
    for (; i < n; ++i) normals_[i] = NormalAround(face, start, around, static_cast<std::uint32_t>(i));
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
    faceDirty_.assign((count + 7) & ~std::size_t(7), 0);
    vertexDirty_.assign((n + 7) & ~std::size_t(7), 0);
    adjacencyValid_ = true;
    facesValid_ = false;
}

namespace {
// Calls `visit` with the index of every set flag, in order, and clears it. `flags` is a whole
// number of 8-byte words.
template <typename Visit>
inline void Walk(std::vector<std::uint8_t>& flags, Visit&& visit) {
    std::uint8_t* f = flags.data();
    for (std::size_t w = 0; w < flags.size(); w += 8) {
        std::uint64_t word;
        std::memcpy(&word, f + w, sizeof word);
        if (word == 0) continue;
        for (std::size_t i = w; i < w + 8; ++i)
            if (f[i]) {
                f[i] = 0;
                visit(static_cast<std::uint32_t>(i));
            }
    }
}
}  // namespace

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
    rangeList_.resize(static_cast<std::size_t>(hi - lo));
    for (int i = lo; i < hi; ++i) rangeList_[static_cast<std::size_t>(i - lo)] = static_cast<std::uint32_t>(i);
    RedoNormals(rangeList_.data(), rangeList_.size());
}

void Mesh::RecalculateNormalsAround(std::span<const std::uint32_t> moved) {
    const std::size_t n = vertices_.size();
    if (moved.empty()) return;
    bool inside = normals_.size() == n && maxIndex_ < n;
    for (std::size_t i = 0; inside && i < moved.size(); ++i) inside = moved[i] < n;
    if (!inside) {
        RecalculateNormals();
        return;
    }
    if (!adjacencyValid_ || start_.size() != n + 1) BuildAdjacency();
    if (!facesValid_) ComputeFaces();
    RedoNormals(moved.data(), moved.size());
}

void Mesh::RedoNormals(const std::uint32_t* moved, std::size_t count) {
    const std::size_t n = vertices_.size();
    const Vector3* v = vertices_.data();
    const std::uint32_t* t = triangles_.data();
    const std::uint32_t* start = start_.data();
    const std::uint32_t* around = triangleOf_.data();
    Face4* face = faces_.data();
    // Flags rather than lists: setting one is a plain store, with no wait on whether the face
    // or vertex was seen already.
    std::uint8_t* faceDirty = faceDirty_.data();
    std::uint8_t* vertexDirty = vertexDirty_.data();
    std::uint32_t first = static_cast<std::uint32_t>(n), last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t vertex = moved[i];
        first = std::min(first, vertex);
        last = std::max(last, vertex);
        for (std::uint32_t k = start[vertex]; k < start[vertex + 1]; ++k) faceDirty[around[k]] = 1;
    }
    Walk(faceDirty_, [&](std::uint32_t f) {
        const std::uint32_t* tri = t + static_cast<std::size_t>(f) * 3;
        const F4 normal = FaceOf(v, n, tri);
        std::memcpy(face[f].v, &normal, sizeof normal);
        vertexDirty[tri[0]] = vertexDirty[tri[1]] = vertexDirty[tri[2]] = 1;
    });
    Vector3* out = normals_.data();
    Walk(vertexDirty_, [&](std::uint32_t vertex) {
        out[vertex] = NormalAround(face, start, around, vertex);
        first = std::min(first, vertex);
        last = std::max(last, vertex);
    });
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

void Mesh::GrowBounds(const Vector3& lo, const Vector3& hi) {
    const Vector3 min = glm::min(bounds_.min(), lo), max = glm::max(bounds_.max(), hi);
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) return;
    bounds_.center = (min + max) * 0.5f;
    bounds_.extents = (max - min) * 0.5f;
    // Centre and extents round: widen by an ulp where the box would shave the new corners.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4 && (bounds_.center[k] - bounds_.extents[k] > min[k] ||
                                  bounds_.center[k] + bounds_.extents[k] < max[k]);
             ++i)
            bounds_.extents[k] = std::nextafter(bounds_.extents[k], std::numeric_limits<float>::infinity());
}

}  // namespace engine
