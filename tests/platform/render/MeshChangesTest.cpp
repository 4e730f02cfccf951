#include <gtest/gtest.h>

#include "platform/geometry/Mesh.h"
#include "platform/render/MeshFactory.h"

using namespace engine;

namespace {

// A dent: `count` vertices from `first` pushed towards the centre.
void Dent(Mesh& mesh, int first, int count, float by) {
    auto& v = mesh.mutableVertices();
    for (int i = first; i < first + count; ++i) v[static_cast<std::size_t>(i)] *= 1.f - by;
}

TEST(MeshChangesTest, NormalsRedoneAfterADentMatchAFullRecomputeExactly) {
    auto dented = MeshFactory::Sphere(1.f, 40, 30);
    dented->RecalculateNormals();
    auto reference = std::make_shared<Mesh>(*dented);
    struct Case {
        int first, count;
        float by;
    };
    for (Case c : {Case{0, 1, 0.1f}, Case{100, 40, 0.05f}, Case{500, 3, 0.2f}, Case{700, 200, 0.03f}}) {
        Dent(*dented, c.first, c.count, c.by);
        Dent(*reference, c.first, c.count, c.by);
        dented->RecalculateNormals({c.first, c.count});
        reference->RecalculateNormals();
        ASSERT_EQ(dented->normals().size(), reference->normals().size());
        for (std::size_t i = 0; i < dented->normals().size(); ++i)
            ASSERT_EQ(dented->normals()[i], reference->normals()[i]) << "vertex " << i << " after dent at " << c.first;
    }
}

TEST(MeshChangesTest, NormalsRedoneAroundAListOfMovedVerticesMatchAFullRecomputeExactly) {
    auto dented = MeshFactory::Sphere(1.f, 40, 30);
    dented->RecalculateNormals();
    dented->ChangesUploaded();
    Mesh reference = *dented;
    // Any order, repeats allowed.
    const std::vector<std::uint32_t> moved = {700, 5, 300, 5, 301};
    for (Mesh* m : {dented.get(), &reference})
        for (std::uint32_t v : moved) m->mutableVertices()[v] *= 0.9f;
    dented->RecalculateNormalsAround(moved);
    reference.RecalculateNormals();
    ASSERT_EQ(dented->normals().size(), reference.normals().size());
    for (std::size_t i = 0; i < dented->normals().size(); ++i)
        ASSERT_EQ(dented->normals()[i], reference.normals()[i]) << "vertex " << i;
    EXPECT_FALSE(dented->wholeChanged());
    EXPECT_LE(dented->changedVertices().first, 5);
    EXPECT_GE(dented->changedVertices().end(), 701);
}

TEST(MeshChangesTest, NormalsRedoneAroundMovedVerticesLeaveTheOthersAsTheyWere) {
    Mesh mesh = *MeshFactory::Sphere(1.f, 12, 8);
    const int n = mesh.vertexCount();
    // Normals given by hand, never computed: only those around the moved vertex change.
    mesh.normals(std::vector<Vector3>(static_cast<std::size_t>(n), Vector3(1.f, 0.f, 0.f)));
    mesh.mutableVertices()[20] *= 0.8f;
    mesh.RecalculateNormalsAround(std::vector<std::uint32_t>{20});
    Mesh full = mesh;
    full.RecalculateNormals();
    EXPECT_EQ(mesh.normals()[20], full.normals()[20]);
    EXPECT_EQ(mesh.normals()[static_cast<std::size_t>(n - 1)], Vector3(1.f, 0.f, 0.f));
    // A vertex past the end: a full pass, nothing read out of bounds.
    mesh.RecalculateNormalsAround(std::vector<std::uint32_t>{static_cast<std::uint32_t>(n) + 5});
    EXPECT_EQ(mesh.normals(), full.normals());
}

TEST(MeshChangesTest, ChangedVerticesAccumulateUntilUploadedAndWholeChangesWin) {
    Mesh mesh = *MeshFactory::Sphere(1.f, 12, 8);
    EXPECT_TRUE(mesh.wholeChanged()) << "a new mesh is uploaded whole";
    mesh.ChangesUploaded();
    EXPECT_FALSE(mesh.wholeChanged());
    EXPECT_TRUE(mesh.changedVertices().empty());

    const auto before = mesh.version();
    mesh.MarkVerticesChanged(10, 5);
    mesh.MarkVerticesChanged(30, 2);
    EXPECT_GT(mesh.version(), before) << "the renderer sees a change";
    EXPECT_EQ(mesh.changedVertices().first, 10);
    EXPECT_EQ(mesh.changedVertices().end(), 32);
    mesh.MarkVerticesChanged(-4, 2);                       // wholly outside: nothing
    mesh.MarkVerticesChanged(mesh.vertexCount() - 1, 50);  // clamped to the mesh
    EXPECT_EQ(mesh.changedVertices().end(), mesh.vertexCount());

    mesh.ChangesUploaded();
    mesh.MarkChanged();
    mesh.MarkVerticesChanged(0, 1);
    EXPECT_TRUE(mesh.wholeChanged());

    // A partial normal redo marks just the vertices whose normals it rewrote.
    mesh.RecalculateNormals();
    mesh.ChangesUploaded();
    Dent(mesh, 40, 2, 0.1f);
    mesh.RecalculateNormals({40, 2});
    EXPECT_FALSE(mesh.wholeChanged());
    EXPECT_LE(mesh.changedVertices().first, 40);
    EXPECT_GE(mesh.changedVertices().end(), 42);
    EXPECT_LT(mesh.changedVertices().count, mesh.vertexCount());
}

TEST(MeshChangesTest, APartialRedoAfterTheShapeChangedRedoesEverything) {
    Mesh mesh = *MeshFactory::Sphere(1.f, 12, 8);
    mesh.RecalculateNormals();
    mesh.vertices(MeshFactory::Sphere(2.f, 12, 8)->vertices());  // same count, new places
    mesh.RecalculateNormals({0, 1});
    Mesh full = mesh;
    full.RecalculateNormals();
    EXPECT_EQ(mesh.normals(), full.normals());
    // Fewer vertices than the triangles name: nothing is read out of bounds.
    mesh.mutableVertices().resize(10);
    mesh.RecalculateNormals({0, 5});
    EXPECT_EQ(mesh.normals().size(), 10u);
}

}  // namespace
