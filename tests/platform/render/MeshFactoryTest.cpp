#include <gtest/gtest.h>

#include <functional>

#include "platform/render/MeshFactory.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;  // expected bounds
    bool closedConvex;
};

const Shape kShapes[] = {
    {"box",
     [] {
         return MeshFactory::Box({2.f, 1.f, 4.f});
     },
     {2.f, 1.f, 4.f},
     true},
    {"subdivided",
     [] {
         return MeshFactory::SubdividedBox({2.f, 1.f, 4.f}, 5);
     },
     {2.f, 1.f, 4.f},
     true},
    {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.f, 16); }, {1.f, 2.f, 1.f}, true},
    {"wheel", [] { return MeshFactory::Wheel(0.8f, 0.5f, 16); }, {0.5f, 1.6f, 1.6f}, true},
    {"sphere", [] { return MeshFactory::Sphere(1.5f, 16, 12); }, {3.f, 3.f, 3.f}, true},
    {"ramp",
     [] {
         return MeshFactory::Ramp({4.f, 1.f, 6.f});
     },
     {4.f, 1.f, 6.f},
     true},
    {"drum", [] { return MeshFactory::Drum(0.5f, 1.2f); }, {1.04f, 1.2f, 1.04f}, false},
    {"torus", [] { return MeshFactory::Torus(2.f, 0.25f); }, {4.5f, 0.5f, 4.5f}, false},
    {"flag", [] { return MeshFactory::Flag(1.5f, 1.f); }, {1.5f, 1.f, 0.f}, false},
    {"plane", [] { return MeshFactory::PlaneGrid(10.f, 6.f, 5, 3); }, {10.f, 0.f, 6.f}, false},
};

TEST(MeshFactoryTest, MeshesAreWellFormedWithTheExpectedSize) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        auto m = s.make();
        ASSERT_GT(m->vertexCount(), 0);
        ASSERT_EQ(m->triangles().size() % 3, 0u);
        ASSERT_GT(m->triangles().size(), 0u);
        EXPECT_EQ(m->normals().size(), m->vertices().size());
        EXPECT_EQ(m->uv().size(), m->vertices().size());
        for (auto i : m->triangles()) ASSERT_LT(i, static_cast<std::uint32_t>(m->vertexCount()));
        for (const auto& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.f, 1e-3f);
        const Vector3 size = m->bounds().size();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], s.size[k], 0.02f) << k;
    }
}

TEST(MeshFactoryTest, TrianglesAreClockwiseSeenFromOutside) {
    // Clockwise from the viewer means cross(b - a, c - a) points towards the viewer in a
    // left-handed world: for convex closed shapes, away from the centre; for all, along the
    // stored vertex normals.
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        auto m = s.make();
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& t = m->triangles();
        const Vector3 centre = m->bounds().center;
        int wrong = 0, checked = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (glm::length(face) < 1e-7f) continue;
            ++checked;
            const Vector3 avgNormal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
            if (glm::dot(face, avgNormal) <= 0.f) ++wrong;
            if (s.closedConvex) {
                const Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.f;
                if (glm::dot(face, mid - centre) <= 0.f) ++wrong;
            }
        }
        EXPECT_GT(checked, 0);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MeshFactoryTest, EachCallGivesAMeshOfItsOwnAndBadCountsAreClamped) {
    auto a = MeshFactory::SubdividedBox(Vector3(1.f), 4);
    auto b = MeshFactory::SubdividedBox(Vector3(1.f), 4);
    a->mutableVertices()[0] += Vector3(0.3f);
    EXPECT_NE(a->vertices()[0], b->vertices()[0]);
    EXPECT_EQ(a->vertexCount(), 6 * 25);
    EXPECT_GT(MeshFactory::Cylinder(1.f, 1.f, -4)->vertexCount(), 0);
    EXPECT_GT(MeshFactory::SubdividedBox(Vector3(1.f), 0)->vertexCount(), 0);
}

}  // namespace

namespace {

// Dented meshes get their normals recomputed: they must come out as the factory made them,
// or a dented truck would be lit from the inside.
TEST(MeshFactoryTest, RecalculatedNormalsAgreeWithTheWinding) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        auto m = s.make();
        const auto made = m->normals();
        m->RecalculateNormals();
        // Vertices only on zero-area triangles (a sphere's pole seam) have no normal to find.
        std::vector<bool> used(made.size(), false);
        const auto& v = m->vertices();
        const auto& t = m->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3)
            if (glm::length(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]])) > 1e-9f)
                used[t[i]] = used[t[i + 1]] = used[t[i + 2]] = true;
        int opposite = 0;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (used[i] && glm::dot(made[i], m->normals()[i]) <= 0.f) ++opposite;
        EXPECT_EQ(opposite, 0);
    }
    // One clockwise triangle seen from above (X right, Z forward, looking down -Y).
    engine::Mesh tri;
    tri.vertices({{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}});
    tri.triangles({0, 1, 2});
    tri.RecalculateNormals();
    EXPECT_GT(tri.normals()[0].y, 0.99f);
}

// A dent pass may replace the vertices with fewer than the triangles name; the stale
// triangles must be left out rather than written through.
TEST(MeshFactoryTest, NormalsIgnoreTrianglesPastAShrunkVertexArray) {
    engine::Mesh quad;
    quad.vertices({{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, {1.f, 0.f, 1.f}});
    quad.triangles({0, 1, 2, 2, 1, 3});
    quad.vertices({{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}});
    quad.RecalculateNormals();
    ASSERT_EQ(quad.normals().size(), 3u);
    for (const auto& n : quad.normals()) EXPECT_GT(n.y, 0.99f);
}

}  // namespace
