/*
 * Checks that the generated surface textures tile without a visible seam and survive a round trip
 * through the disk cache. The seam test compares colour steps across the wrap with steps inside
 * the same tile. The cache test draws one surface with the cache folder pointed at a scratch
 * directory, then reads the stored file back without going through the factory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/render/TextureCache.h"
#include "presentation/SurfaceFactory.h"
#include "support/TempDir.h"

using namespace engine;
using Surface = SurfaceFactory::Surface;

namespace {

// Adds up the absolute red, green and blue differences between two pixels and leaves alpha out.
// Pixels take four values each, row by row: at width 16, pixel (3, 2) starts at (2 * 16 + 3) * 4 =
// 140.
double Step(const Texture& t, int x0, int y0, int x1, int y1) {
    const auto& p = t.pixels();
    const auto at = [&](int x, int y, int c) {
        return static_cast<double>(p[(static_cast<std::size_t>(y) * t.width() + x) * 4 + c]);
    };
    double d = 0.0;
    for (int c = 0; c < 3; ++c) d += std::abs(at(x1, y1, c) - at(x0, y0, c));
    return d;
}

// A surface laid edge to edge shows no line where one tile meets the next: the step across
// the wrap is of the size of a step inside the tile.
TEST(SurfaceFactoryTest, EverySurfaceTilesWithoutASeam) {
    for (int i = 0; i < SurfaceFactory::kCount; ++i) {
        const auto surface = static_cast<Surface>(i);
        SCOPED_TRACE(SurfaceFactory::Name(surface));
        const auto t = SurfaceFactory::Get(surface);
        ASSERT_EQ(t->width(), SurfaceFactory::kSize);
        ASSERT_EQ(t->height(), SurfaceFactory::kSize);
        EXPECT_TRUE(t->repeat);
        EXPECT_TRUE(t->linearFiltering);
        const int last = SurfaceFactory::kSize - 1;
        double inside = 0.0, acrossX = 0.0, acrossY = 0.0;
        for (int k = 0; k < SurfaceFactory::kSize; ++k) {
            // Each sum runs along a whole edge. The inside figure averages two columns and two
            // rows, so it is on the scale of one such edge.
            acrossX += Step(*t, last, k, 0, k);
            acrossY += Step(*t, k, last, k, 0);
            inside += (Step(*t, last / 2, k, last / 2 + 1, k) + Step(*t, last / 3, k, last / 3 + 1, k) +
                       Step(*t, k, last / 2, k, last / 2 + 1) + Step(*t, k, last / 3, k, last / 3 + 1)) /
                      4.0;
        }
        // The fixed 64 leaves room for a nearly flat surface, where the inside sum is close to
        // zero and a multiple of it would allow nothing.
        EXPECT_LT(acrossX, inside * 3.0 + 64.0);
        EXPECT_LT(acrossY, inside * 3.0 + 64.0);
    }
}

// Drawn once, then read back from the cache folder on the next start-up, pixel for pixel.
TEST(SurfaceFactoryTest, ASurfaceComesBackFromTheCacheFolderAsDrawn) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied now because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    SurfaceFactory::UseDiskCache(true);
    const auto drawn = SurfaceFactory::Get(Surface::Rust);
    SurfaceFactory::UseDiskCache(false);
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    bool found = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.path().parent_path().filename() == "surfaces-" + SurfaceFactory::DiskKey()) {
            // A separate TextureCache on the same folder makes the pixels come from the file, not
            // from the texture held by the factory.
            const auto kept = TextureCache(entry.path().parent_path()).Load("surface:rust");
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->pixels(), drawn->pixels());
            found = true;
        }
    // Without this check an empty folder would pass, as the loop would compare nothing.
    EXPECT_TRUE(found) << "nothing kept in " << dir.path();
}

}  // namespace
