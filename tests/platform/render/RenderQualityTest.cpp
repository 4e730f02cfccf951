#include <gtest/gtest.h>

#include "platform/render/RenderQuality.h"

using engine::RenderQuality;
using Tier = RenderQuality::Tier;

namespace {

// Mesa's software rasterisers are told apart from GPUs by their GL_RENDERER, and "auto"
// gives them the low tier; a tier asked for by name is kept on any driver.
TEST(RenderQualityTest, SoftwareRasterisersGetTheLowTierUnlessATierIsAskedFor) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(RenderQuality::IsSoftwareRenderer(c.renderer), c.software);
        EXPECT_EQ(RenderQuality::Resolve(Tier::Auto, c.software), c.software ? Tier::Low : Tier::High);
        for (Tier asked : {Tier::Low, Tier::Medium, Tier::High})
            EXPECT_EQ(RenderQuality::Resolve(asked, c.software), asked);
    }
}

TEST(RenderQualityTest, OnlyTheFourTierNamesAreRead) {
    Tier t = Tier::High;
    for (const char* name : {"auto", "low", "medium", "high"}) {
        ASSERT_TRUE(RenderQuality::Parse(name, t)) << name;
        EXPECT_STREQ(RenderQuality::Name(t), name);
    }
    for (const char* bad : {"", "Low", "ultra", "high "}) EXPECT_FALSE(RenderQuality::Parse(bad, t)) << bad;
}

}  // namespace
