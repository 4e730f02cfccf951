#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "presentation/SpriteFactory.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Points the cache folder at a scratch directory and turns the sprites' disk cache on for
// one test, putting both back after.
struct SpriteFactoryDiskCacheTest : ::testing::Test {
    engine::test::TempDir scratch;
    const fs::path& home = scratch.path();
    std::string previous;
    bool hadPrevious = false;
    void SetUp() override {
        if (const char* xdg = std::getenv("XDG_CACHE_HOME")) previous = xdg, hadPrevious = true;
        setenv("XDG_CACHE_HOME", home.c_str(), 1);
        SpriteFactory::UseDiskCache(true);
    }
    void TearDown() override {
        SpriteFactory::UseDiskCache(false);
        if (hadPrevious)
            setenv("XDG_CACHE_HOME", previous.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    int KeptFiles() const {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(home, ec))
            if (e.path().extension() == ".tex") ++n;
        return n;
    }
};

TEST_F(SpriteFactoryDiskCacheTest, ANewSpriteIsKeptOnceUnderTheSourcesDigest) {
    // Sizes no screen uses, so no earlier test of this program drew them.
    const auto circle = SpriteFactory::Circle(37, {0.1f, 0.2f, 0.3f, 1.f});
    EXPECT_EQ(KeptFiles(), 1);
    SpriteFactory::Circle(37, {0.1f, 0.2f, 0.3f, 1.f});
    EXPECT_EQ(KeptFiles(), 1) << "drawn once, kept once";
    SpriteFactory::Star(41, true);
    EXPECT_EQ(KeptFiles(), 2);
    EXPECT_TRUE(fs::is_directory(home / "kestrel-trucks" / ("sprites-" + SpriteFactory::DiskKey())));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->width(), 37);
}

TEST_F(SpriteFactoryDiskCacheTest, OffNothingIsWritten) {
    SpriteFactory::UseDiskCache(false);
    SpriteFactory::Circle(39, {0.4f, 0.2f, 0.3f, 1.f});
    EXPECT_EQ(KeptFiles(), 0);
}

}  // namespace
