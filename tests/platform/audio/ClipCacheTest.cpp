/*
 * Stores sound clips in a folder, loads them back by name and compares every sample, then damages
 * the stored file in several ways. Whatever the damage, loading must give a null pointer rather
 * than a wrong clip. A last test checks the form of the disk key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/ClipLibrary.h"
#include "platform/audio/ClipCache.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(ClipCacheTest, AStoredClipComesBackBitForBitAndDamagedFilesReadAsAbsent) {
    engine::test::TempDir dir;
    const ClipCache cache(dir.path() / "sounds");
    EXPECT_EQ(cache.Load("coin"), nullptr) << "nothing stored yet";
    const AudioClipPtr coin = ClipLibrary::Get(ClipLibrary::kCoin);
    const AudioClipPtr music = ClipLibrary::Get(ClipLibrary::kGameplayMusic);
    for (const AudioClipPtr& clip : {coin, music}) {
        ASSERT_TRUE(cache.Store(*clip));
        const AudioClipPtr back = cache.Load(clip->name());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->channels(), clip->channels());
        EXPECT_EQ(back->frequency(), clip->frequency());
        EXPECT_EQ(back->data(), clip->data());
    }
    const auto file = dir.path() / "sounds" / "coin.clip";
    const auto size = std::filesystem::file_size(file);
    struct Damage {
        const char* what;
        std::uintmax_t keep;  // bytes kept, or
        bool garble;          // the magic overwritten
    };
    // The first three cases shorten the file to size - 4, 24 and 0 bytes. The last keeps its
    // length and overwrites only the first 8 bytes.
    for (Damage d : {Damage{"cut short", size - 4, false}, Damage{"header only", 24, false}, Damage{"empty", 0, false},
                     Damage{"another format", size, true}}) {
        // Each round damages the file, so a whole copy must be stored before the next one.
        ASSERT_TRUE(cache.Store(*coin));
        std::filesystem::resize_file(file, d.keep);
        if (d.garble) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.write("NOTACLIP", 8);
        }
        EXPECT_EQ(cache.Load("coin"), nullptr) << d.what;
    }
    // A longer file than its header says is not trusted either.
    ASSERT_TRUE(cache.Store(*coin));
    std::ofstream(file, std::ios::app | std::ios::binary) << "tail";
    EXPECT_EQ(cache.Load("coin"), nullptr);
}

TEST(ClipCacheTest, TheCacheFolderIsNamedByTheSynthesiserAndTheSoundsSources) {
    const std::string key = ClipLibrary::DiskKey();
    // A search limited to position 0 is a prefix test: the key must begin with "v".
    EXPECT_EQ(key.rfind("v", 0), 0u);
    EXPECT_GT(key.size(), 10u);
}

}  // namespace
