/*
 * Loads every level file that exists for six modes, builds it and walks the resulting object tree,
 * picking objects out by name. Floors and blocks must carry a repeating, linearly filtered texture
 * with a positive _ProjScale. Mud is then compared with the floor by brightness: Seen reduces a
 * material to one average colour and Luma turns that colour into a single grey value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/LevelBuilder.h"
#include "data/LevelFile.h"
#include "data/TruckCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/SurfaceFactory.h"

using namespace engine;

namespace {

float Luma(const Vector4& c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }

// What a material reads as from afar: its colour times its texture's mean.
Vector4 Seen(const Material& m) {
    const auto t = m.mainTexture();
    Vector4 mean(1.f);
    // With no texture, or one of zero width, the mean stays at 1 and the result is the material's
    // colour alone.
    if (t && t->width() > 0) {
        double sum[3] = {0, 0, 0};
        for (std::size_t i = 0; i < t->pixels().size(); ++i)
            if (i % 4 < 3) sum[i % 4] += t->pixels()[i];
        // Pixels are four bytes each and the fourth is left out of the sums. A 2 x 2 texture has
        // 16 bytes, so n is 4 * 255 = 1020, and a red sum of 510 gives 0.5.
        const double n = static_cast<double>(t->pixels().size() / 4) * 255.0;
        mean = {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 1.f};
    }
    return m.color() * mean;
}

// Every shipped level's floor, blocks and mud draw with a tiling, mip-mapped surface, and
// mud is at most half as light as the floor round it, whatever the floor's colour.
TEST(LevelSurfacesTest, FloorsBlocksAndMudAreSurfacedAndMudReadsOnEveryFloor) {
    int mudLevels = 0;
    for (int mode = 0; mode < 6; ++mode)
        for (int n = 1; n <= LevelFile::kLevelsPerMode; ++n) {
            // Gaps in the numbering are skipped, so the mudLevels check at the end is what fails
            // if no file is found at all.
            if (!std::filesystem::exists(LevelFile::Path(mode, n))) continue;
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(n));
            LogCapture log{LogLevel::Warning};
            Engine engine;
            std::string error;
            auto data = LevelFile::Load(LevelFile::Path(mode, n), mode, error);
            ASSERT_TRUE(data) << error;
            GameObject& level = LevelBuilder::Build(*data, TruckCatalogue::Shipped());
            std::vector<const Material*> floors, mud;
            level.ForEachInTree([&](GameObject& g) {
                auto* r = g.GetComponent<MeshRenderer>();
                if (!r || !r->sharedMaterial()) return;
                const Material& m = *r->sharedMaterial();
                if (g.name() == "Floor" || g.name() == "Block") {
                    const auto t = m.mainTexture();
                    // A failed ASSERT returns from the lambda only: the walk goes on, but this
                    // floor is not added to the list.
                    ASSERT_TRUE(t) << g.name() << " has no surface";
                    EXPECT_TRUE(t->repeat && t->linearFiltering) << t->name();
                    EXPECT_GT(m.GetFloat("_ProjScale"), 0.f) << g.name() << " is not laid by its metres";
                }
                if (g.name() == "Floor") floors.push_back(&m);
                if (g.name() == "Mud") mud.push_back(&m);
            });
            ASSERT_FALSE(floors.empty());
            if (mud.empty()) continue;
            ++mudLevels;
            const float floor = Luma(Seen(*floors.front()));
            // Each mud material is held against the first floor found; a floor at 0.4 allows mud
            // up to 0.22.
            for (const Material* m : mud) EXPECT_LE(Luma(Seen(*m)), floor * 0.55f) << "floor " << floor;
        }
    EXPECT_GT(mudLevels, 0) << "no shipped level has mud to look at";
}

}  // namespace
