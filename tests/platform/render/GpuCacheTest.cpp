#include <gtest/gtest.h>

#include "platform/geometry/Mesh.h"
#include "platform/render/GpuCache.h"
#include "platform/render/MeshFactory.h"

using namespace engine;

namespace {

TEST(GpuCacheTest, UploadsOnFirstUseAndAgainOnlyAfterAChange) {
    GpuCache<Mesh, int> cache;
    auto mesh = MeshFactory::Box(Vector3(1.f));
    bool stale = false;
    auto& e = cache.Touch(mesh, stale);
    EXPECT_TRUE(stale);
    e.gpu = 7;
    decltype(cache)::Uploaded(e, *mesh);
    cache.Touch(mesh, stale);
    EXPECT_FALSE(stale);

    // A dent edits vertices in place and marks the mesh changed.
    mesh->mutableVertices()[0].x += 0.1f;
    mesh->MarkChanged();
    auto& again = cache.Touch(mesh, stale);
    EXPECT_TRUE(stale);
    EXPECT_EQ(again.gpu, 7);  // the same buffers are refilled
    decltype(cache)::Uploaded(again, *mesh);
    cache.Touch(mesh, stale);
    EXPECT_FALSE(stale);
    EXPECT_EQ(cache.uploadCount(), 2u);
}

TEST(GpuCacheTest, ReleasesWhatBelongsToResourcesThatAreGone) {
    GpuCache<Mesh, int> cache;
    std::vector<int> released;
    auto keep = MeshFactory::Box(Vector3(1.f));
    auto drop = MeshFactory::Box(Vector3(2.f));
    auto unused = MeshFactory::Box(Vector3(3.f));
    bool stale;
    int next = 1;
    for (auto* m : {&keep, &drop}) {
        auto& e = cache.Touch(*m, stale);
        e.gpu = next++;
        decltype(cache)::Uploaded(e, **m);
    }
    cache.Touch(unused, stale);  // looked at but never uploaded: nothing to release
    drop.reset();
    unused.reset();
    cache.Sweep([&](int& gpu) { released.push_back(gpu); });
    EXPECT_EQ(released, std::vector<int>{2});
    EXPECT_EQ(cache.size(), 1u);
    cache.Clear([&](int& gpu) { released.push_back(gpu); });
    EXPECT_EQ(released, (std::vector<int>{2, 1}));
}

TEST(GpuCacheTest, ANewResourceAtAFreedAddressIsUploadedAfresh) {
    GpuCache<Mesh, int> cache;
    std::vector<int> released;
    bool stale = false;
    // Each round's mesh has its own lifetime but the very same address (an aliasing pointer
    // into one slot), as when the allocator hands a freed block to the next mesh.
    Mesh slot;
    for (int round = 0; round < 3; ++round) {
        auto life = std::make_shared<int>(round);
        std::shared_ptr<Mesh> mesh(life, &slot);
        auto& e = cache.Touch(mesh, stale);
        EXPECT_TRUE(stale) << "round " << round << ": same address and version, yet another mesh";
        EXPECT_EQ(e.gpu, 0) << round;
        e.gpu = round + 1;
        decltype(cache)::Uploaded(e, *mesh);
        EXPECT_EQ(cache.size(), 1u);
    }
    cache.Sweep([&](int& gpu) { released.push_back(gpu); });
    EXPECT_EQ(released, (std::vector<int>{1, 2, 3})) << "every round's record is released once";
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
