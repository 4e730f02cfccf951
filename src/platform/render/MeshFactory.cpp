/*
 * Generates primitive meshes in code. Each shape fills a local Builder with vertices, lets
 * Triangle() settle the winding from an outward direction, and returns the result of Build().
 * Vertices are repeated wherever normals, colours or texture coordinates must differ, which gives
 * hard edges and texture seams. Segment and cell counts are clamped first because the loops divide
 * by them; sizes are used as given, so callers should pass positive lengths.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// Growing vertex arrays plus an index list. The four vertex arrays stay the same length because
// Vertex() appends to each of them, and the index it returns is valid in all four.
struct Builder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Vector4> col;
    std::vector<std::uint32_t> tri;
    // Given to each vertex added from now on; change it before calling Vertex().
    Vector4 color{1.f};

    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        col.push_back(color);
        return static_cast<std::uint32_t>(pos.size() - 1);
    }
    // Orders the corners so the triangle faces `outward` when seen clockwise.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
        // The corners must have been added already. After the swap, (b - a) x (c - a) points to
        // the outward side, so callers may list corners in either direction.
        const Vector3 n = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
        if (glm::dot(n, outward) < 0.f) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // Corners must run around the edge in order, since the split follows the a to c diagonal.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vector3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // A flat face split into du × dv quads. `n` faces out, `v` is its up direction.
    void Face(const Vector3& center, const Vector3& n, const Vector3& v, float halfU, float halfV, int du, int dv) {
        // n and v must be unit length and perpendicular, or halfU and halfV stop being true
        // lengths. With n = Z and v = Y, u is -X, so the first texture coordinate grows towards
        // -X.
        const Vector3 u = glm::cross(n, v);
        const std::uint32_t base = static_cast<std::uint32_t>(pos.size());
        for (int j = 0; j <= dv; ++j)
            for (int i = 0; i <= du; ++i) {
                const float s = static_cast<float>(i) / du, t = static_cast<float>(j) / dv;
                Vertex(center + u * ((2.f * s - 1.f) * halfU) + v * ((2.f * t - 1.f) * halfV), n, {s, t});
            }
        // Vertices lie row by row, du + 1 to a row, starting at base so that several faces can
        // share one builder.
        auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (du + 1) + i); };
        for (int j = 0; j < dv; ++j)
            for (int i = 0; i < du; ++i) Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), n);
    }
    // The side and caps of an upright cylinder between y0 and y1.
    void CylinderPart(float radius, float y0, float y1, int segments, bool caps, const Vector4& capColor,
                      float capInner, const Vector4& innerColor) {
        const std::uint32_t side = static_cast<std::uint32_t>(pos.size());
        // Runs to segments inclusive: the last column repeats the first position with s = 1, so
        // the texture closes without running backwards.
        for (int k = 0; k <= segments; ++k) {
            const float a = kTau * static_cast<float>(k) / segments;
            const Vector3 n(std::cos(a), 0.f, std::sin(a));
            const float s = static_cast<float>(k) / segments;
            Vertex(Vector3(n.x * radius, y0, n.z * radius), n, {s, 0.f});
            Vertex(Vector3(n.x * radius, y1, n.z * radius), n, {s, 1.f});
        }
        for (int k = 0; k < segments; ++k) {
            const std::uint32_t a = side + 2 * k, b = a + 1, c = a + 3, d = a + 2;
            // The outward direction is taken at the middle of the segment.
            const float ang = kTau * (k + 0.5f) / segments;
            Quad(a, b, c, d, Vector3(std::cos(ang), 0.f, std::sin(ang)));
        }
        if (!caps) return;
        // The caps change the current colour, so it is put back at the end for whatever the caller
        // adds next.
        const Vector4 keep = color;
        for (int cap = 0; cap < 2; ++cap) {
            const float y = cap ? y1 : y0;
            const Vector3 n(0.f, cap ? 1.f : -1.f, 0.f);
            color = innerColor;
            // Caps have their own vertices, since their normals point along Y while the side's
            // point outwards. With capInner 0 the inner ring shrinks to the centre: the centre
            // triangles have no area and the outer ring covers the whole cap.
            const std::uint32_t center = Vertex(Vector3(0.f, y, 0.f), n, {0.5f, 0.5f});
            std::vector<std::uint32_t> inner, outer;
            for (int k = 0; k <= segments; ++k) {
                const float a = kTau * static_cast<float>(k) / segments;
                const float c = std::cos(a), s = std::sin(a);
                color = innerColor;
                // Dividing by radius keeps the texture flat across the cap, with the rim at
                // distance 0.5 from its centre; radius must not be zero.
                inner.push_back(Vertex(Vector3(c * capInner, y, s * capInner), n,
                                       {0.5f + 0.5f * c * capInner / radius, 0.5f + 0.5f * s * capInner / radius}));
                color = capColor;
                outer.push_back(Vertex(Vector3(c * radius, y, s * radius), n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}));
            }
            color = capColor;
            // The ring's inner edge takes the rim colour too, so the colour changes sharply.
            std::vector<std::uint32_t> ringInner;
            for (int k = 0; k <= segments; ++k) {
                ringInner.push_back(Vertex(pos[inner[k]], n, uv[inner[k]]));
            }
            for (int k = 0; k < segments; ++k) {
                Triangle(center, inner[k], inner[k + 1], n);
                Quad(ringInner[k], outer[k], outer[k + 1], ringInner[k + 1], n);
            }
        }
        color = keep;
    }
    // Moves the arrays out, so call it once, after the last change to them.
    std::shared_ptr<Mesh> Build() {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices(std::move(pos));
        mesh->normals(std::move(nrm));
        mesh->uv(std::move(uv));
        mesh->colors(std::move(col));
        mesh->triangles(std::move(tri));
        mesh->RecalculateBounds();
        return mesh;
    }
};

void BoxFaces(Builder& b, const Vector3& size, int div) {
    const Vector3 h = size * 0.5f;
    const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // No face shares vertices with another, which keeps the edges hard: div 1 makes 24 vertices
    // and 12 triangles. The first half size goes along n x v, so it is h.z for the X faces and h.x
    // for the others.
    b.Face(Z * h.z, Z, Y, h.x, h.y, div, div);
    b.Face(-Z * h.z, -Z, Y, h.x, h.y, div, div);
    b.Face(X * h.x, X, Y, h.z, h.y, div, div);
    b.Face(-X * h.x, -X, Y, h.z, h.y, div, div);
    b.Face(Y * h.y, Y, Z, h.x, h.z, div, div);
    b.Face(-Y * h.y, -Y, Z, h.x, h.z, div, div);
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) { return SubdividedBox(size, 1); }

std::shared_ptr<Mesh> MeshFactory::SubdividedBox(const Vector3& size, int divisions) {
    Builder b;
    BoxFaces(b, size, std::clamp(divisions, 1, 64));
    return b.Build();
}

// Stands upright, centred on the origin. The inner cap radius is 0, so the caps have one colour.
std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    b.CylinderPart(radius, -height * 0.5f, height * 0.5f, segments, true, Vector4(1.f), 0.f, Vector4(1.f));
    return b.Build();
}

std::shared_ptr<Mesh> MeshFactory::Wheel(float radius, float width, int segments) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    b.color = {0.12f, 0.12f, 0.13f, 1.f};
    // The dark cap ring starts at 60% of the radius, around a lighter hub.
    b.CylinderPart(radius, -width * 0.5f, width * 0.5f, segments, true, {0.12f, 0.12f, 0.13f, 1.f}, radius * 0.6f,
                   {0.78f, 0.78f, 0.8f, 1.f});
    // Lay the axle along X: (x, y, z) -> (y, -x, z) is a proper rotation, so faces keep their side.
    for (auto& p : b.pos) p = Vector3(p.y, -p.x, p.z);
    // Normals must take the same turn as the positions, or the lighting would still be that of an
    // upright cylinder.
    for (auto& n : b.nrm) n = Vector3(n.y, -n.x, n.z);
    return b.Build();
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    for (int r = 0; r <= rings; ++r) {
        // Ring 0 is the bottom pole and the last ring the top one. Each pole is a full row of
        // vertices at one point, so every column keeps its own texture coordinate.
        const float phi = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            const float th = kTau * static_cast<float>(s) / segments;
            const Vector3 n(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
            b.Vertex(n * radius, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vector3 out = glm::normalize(b.nrm[at(r, s)] + b.nrm[at(r + 1, s + 1)] + Vector3(1e-5f));
            // At a pole one edge of the cell has no length, so the triangle on that edge is
            // skipped. 16 segments and 8 rings give 16 * 2 * 7 = 224 triangles.
            if (r > 0) b.Triangle(at(r, s), at(r + 1, s), at(r, s + 1), out);
            if (r < rings - 1) b.Triangle(at(r + 1, s), at(r + 1, s + 1), at(r, s + 1), out);
        }
    return b.Build();
}

// The origin is at the centre of the base, and the height rises towards +Z.
std::shared_ptr<Mesh> MeshFactory::Ramp(const Vector3& size) {
    Builder b;
    const float hw = size.x * 0.5f, h = size.y, hl = size.z * 0.5f;
    const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    b.Face(Vector3(0.f), -Y, Z, hw, hl, 1, 1);
    b.Face(Vector3(0.f, h * 0.5f, hl), Z, Y, hw, h * 0.5f, 1, 1);
    // The slope, from the front edge on the ground up to the back's top edge.
    const Vector3 up = glm::normalize(Vector3(0.f, h, size.z));
    // For size (2, 3, 4), up is (0, 0.6, 0.8), the normal (0, 0.8, -0.6) and the slope 5 long. The
    // next line turns the normal upwards if it came out pointing down.
    const Vector3 slopeN = glm::normalize(glm::cross(X, up)) * -1.f;
    const Vector3 n = slopeN.y < 0.f ? -slopeN : slopeN;
    b.Face(Vector3(0.f, h * 0.5f, 0.f), n, up, hw, 0.5f * std::sqrt(h * h + size.z * size.z), 1, 1);
    for (int side = 0; side < 2; ++side) {
        const float x = side ? hw : -hw;
        const Vector3 out = side ? X : -X;
        // Each side is a single triangle: front edge, back edge, back top.
        const auto a = b.Vertex({x, 0.f, -hl}, out, {0.f, 0.f});
        const auto c = b.Vertex({x, 0.f, hl}, out, {1.f, 0.f});
        const auto d = b.Vertex({x, h, hl}, out, {1.f, 1.f});
        b.Triangle(a, c, d, out);
    }
    return b.Build();
}

std::shared_ptr<Mesh> MeshFactory::Drum(float radius, float height, int segments) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    b.CylinderPart(radius, -height * 0.5f, height * 0.5f, segments, true, Vector4(1.f), radius * 0.85f,
                   {0.85f, 0.85f, 0.85f, 1.f});
    // Two hoops, a little proud of the side.
    b.color = {0.8f, 0.8f, 0.8f, 1.f};
    // A height of 1.2 puts the hoops at y -0.2 and 0.2, each 0.06 tall. They have no caps, so the
    // cap arguments go unused.
    for (float y : {-height / 6.f, height / 6.f})
        b.CylinderPart(radius * 1.04f, y - height * 0.025f, y + height * 0.025f, segments, false, Vector4(1.f), 0.f,
                       Vector4(1.f));
    return b.Build();
}

std::shared_ptr<Mesh> MeshFactory::Torus(float radius, float tube, int segments, int sides) {
    Builder b;
    segments = std::clamp(segments, 3, 256);
    sides = std::clamp(sides, 3, 64);
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / segments;
        // The ring lies in the XZ plane and radius reaches the centre of the tube, so the outer
        // edge is at radius + tube.
        const Vector3 ringDir(std::cos(a), 0.f, std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            const float t = kTau * static_cast<float>(j) / sides;
            const Vector3 n = ringDir * std::cos(t) + Vector3(0.f, std::sin(t), 0.f);
            b.Vertex(ringDir * radius + n * tube, n, {static_cast<float>(i) / segments, static_cast<float>(j) / sides});
        }
    }
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (sides + 1) + j); };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            // The normals of two opposite corners are averaged to tell which side of the cell is
            // outside.
            const Vector3 out = glm::normalize(b.nrm[at(i, j)] + b.nrm[at(i + 1, j + 1)]);
            b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), out);
        }
    return b.Build();
}

std::shared_ptr<Mesh> MeshFactory::Flag(float width, float height, int columns, int rows) {
    Builder b;
    columns = std::clamp(columns, 1, 128);
    rows = std::clamp(rows, 1, 128);
    const Vector3 Y(0, 1, 0), Z(0, 0, 1);
    // Two sheets in the same place face opposite ways, so each side has its own normals. The flag
    // starts at x = 0 and extends to width. The sheets number their columns in opposite
    // directions: with 4 columns, column 1 of the first coincides with column 3 of the second, so
    // code that bends the flag must move both.
    b.Face(Vector3(width * 0.5f, 0.f, 0.f), -Z, Y, width * 0.5f, height * 0.5f, columns, rows);
    b.Face(Vector3(width * 0.5f, 0.f, 0.f), Z, Y, width * 0.5f, height * 0.5f, columns, rows);
    return b.Build();
}

std::shared_ptr<Mesh> MeshFactory::PlaneGrid(float width, float depth, int cellsX, int cellsZ) {
    Builder b;
    cellsX = std::clamp(cellsX, 1, 1024);
    cellsZ = std::clamp(cellsZ, 1, 1024);
    b.Face(Vector3(0.f), Vector3(0, 1, 0), Vector3(0, 0, 1), width * 0.5f, depth * 0.5f, cellsX, cellsZ);
    // Stretches the 0..1 coordinates so each cell spans one whole texture repeat: 10 cells run
    // from 0 to 10, which needs a repeating texture.
    for (auto& t : b.uv) t *= Vector2(static_cast<float>(cellsX), static_cast<float>(cellsZ));
    return b.Build();
}

}  // namespace engine
