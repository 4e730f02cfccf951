/*
 * Stores a small texture on disk under a string key and loads it back, then checks that an unknown
 * key or a damaged file loads as null and that an impossible folder makes Store return false. The
 * tests work in a scratch folder with one cached file at a time, so OnlyFile can find it without
 * knowing how a key becomes a file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/TextureCache.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TextureCacheTest : ::testing::Test {
    test::TempDir scratch;
    // Refers into scratch, so it must be declared after it.
    const fs::path& folder = scratch.path();

    // The sides differ and three channels vary with x or y, so swapped axes or channels would show
    // in the pixels. The two flags hold opposite values for the same reason.
    static Texture Sample() {
        Texture t(3, 2, "Badge");
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) t.SetPixel(x, y, {x / 2.f, y * 1.f, 0.25f, 1.f - x * 0.3f});
        t.linearFiltering = false;
        t.repeat = true;
        return t;
    }
    // The one file the cache holds.
    fs::path OnlyFile() const {
        fs::path found;
        for (const auto& e : fs::directory_iterator(folder)) found = e.path();
        return found;
    }
};

TEST_F(TextureCacheTest, AStoredTextureComesBackWhole) {
    const TextureCache cache(folder);
    const Texture t = Sample();
    ASSERT_TRUE(cache.Store("Badge:3,2,", t));
    const auto back = cache.Load("Badge:3,2,");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->name(), "Badge");
    EXPECT_EQ(back->pixels(), t.pixels());
    EXPECT_FALSE(back->linearFiltering);
    EXPECT_TRUE(back->repeat);
    EXPECT_EQ(cache.Load("Badge:4,2,"), nullptr);
}

TEST_F(TextureCacheTest, DamagedFilesReadAsAbsent) {
    const TextureCache cache(folder);
    const std::string key = "Badge:3,2,";
    // Each damage is done to a freshly stored file.
    const std::vector<std::pair<const char*, void (*)(const fs::path&)>> damages = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"longer than it says",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "more"; }},
        {"another format",
         [](const fs::path& f) {
             // Opening for both reading and writing keeps the contents, so only the first three
             // bytes change and the length stays right.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.write("PNG", 3);
         }},
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); }},
        {"gone", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(cache.Store(key, Sample()));
        damage(OnlyFile());
        EXPECT_EQ(cache.Load(key), nullptr);
        // Leaves no old file for OnlyFile to pick up; the next Store has to create the folder
        // again.
        fs::remove_all(folder);
    }
}

TEST_F(TextureCacheTest, AFolderThatCannotBeMadeStoresNothing) {
    fs::create_directories(folder);
    // A regular file stands where a parent folder is needed, which fails whatever the user's
    // permissions are.
    std::ofstream(folder / "file") << "x";
    const TextureCache cache(folder / "file" / "sprites");
    EXPECT_FALSE(cache.Store("Badge:3,2,", Sample()));
    EXPECT_EQ(cache.Load("Badge:3,2,"), nullptr);
}

}  // namespace
