#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/geometry/Mesh.h"
#include "platform/render/MeshFactory.h"

using namespace engine;

namespace {

// Normals the plain way: every triangle's cross product added to its corners, made unit, or
// straight up where no area meets.
std::vector<Vector3> PlainNormals(const std::vector<Vector3>& v, const std::vector<std::uint32_t>& t) {
    std::vector<Vector3> sum(v.size(), Vector3(0.f));
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        for (int k = 0; k < 3; ++k) sum[t[i + static_cast<std::size_t>(k)]] += face;
    }
    for (Vector3& n : sum) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vector3(0.f, 1.f, 0.f);
    }
    return sum;
}

struct Shape {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;
};

// A body with most vertices on six faces, and small ones whose counts leave one to three
// vertices over a multiple of four, whose last vertex is on faces (twice in one), or on none.
std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    auto sphere = MeshFactory::Sphere(1.f, 70, 70);
    std::vector<Vector3> bumpy = sphere->vertices();
    for (std::size_t i = 0; i < bumpy.size(); ++i) bumpy[i] *= 1.f + 0.02f * std::sin(static_cast<float>(i));
    shapes.push_back({"bumpy sphere", bumpy, sphere->triangles()});
    // A fan of seven round a centre, closed, the centre last.
    std::vector<Vector3> fan;
    std::vector<std::uint32_t> fanTriangles;
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 7.f;
        fan.push_back({std::cos(a), 0.1f * static_cast<float>(i % 2), std::sin(a)});
        fanTriangles.insert(fanTriangles.end(),
                            {7u, static_cast<std::uint32_t>((i + 1) % 7), static_cast<std::uint32_t>(i)});
    }
    fan.push_back({0.f, 0.3f, 0.f});
    shapes.push_back({"fan", fan, fanTriangles});
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-2.f, 2.f);
    for (int n : {1, 2, 3, 5, 6, 7, 9, 13}) {
        Shape s{"random", {}, {}};
        for (int i = 0; i < n; ++i) s.vertices.push_back({place(random), place(random), place(random)});
        for (int i = 0; i < 3 * n; ++i)
            s.triangles.push_back(static_cast<std::uint32_t>(random() % static_cast<unsigned>(n)));
        // The last vertex twice in one triangle, and once in another.
        const auto last = static_cast<std::uint32_t>(n - 1);
        s.triangles.insert(s.triangles.end(), {last, 0u, last, 0u, static_cast<std::uint32_t>(n / 2), last});
        shapes.push_back(s);
    }
    // The last vertex on no triangle.
    shapes.push_back({"loose last",
                      {{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, {5.f, 5.f, 5.f}, {7.f, 1.f, 2.f}},
                      {0, 1, 2}});
    return shapes;
}

TEST(MeshNormalsTest, AFullPassMatchesThePlainSumOfFaceNormals) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(testing::Message() << s.name << ", " << s.vertices.size() << " vertices");
        Mesh mesh;
        mesh.vertices(s.vertices);
        mesh.triangles(s.triangles);
        mesh.RecalculateNormals();
        const std::vector<Vector3> expected = PlainNormals(s.vertices, s.triangles);
        ASSERT_EQ(mesh.normals().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_LE(glm::length(mesh.normals()[i] - expected[i]), 1e-5f) << "vertex " << i;
    }
}

}  // namespace
