#include <gtest/gtest.h>

#include <string>

#include "support/WindowedGame.h"

using engine::test::Picture;
using engine::test::WindowedGame;

namespace {

// Mean grey (0..1) of the rows [y0, y1) of a picture.
double MeanGrey(const Picture& pic, int y0, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < pic.w; ++x) sum += pic.Luma(x, y);
    return sum / (static_cast<double>(pic.w) * (y1 - y0) * 255.0);
}

struct NightLevel {
    const char* mode;
    const char* level;
};

// A night start is floodlit: the track where the player drives (the lower half of the
// screen) is at least 30% grey, under a sky that stays darker than it. The two night levels
// with the darkest floors, at the tier this machine gets and at the full one.
TEST(NightScreenshotTest, ANightStartIsFloodlitUnderADarkSky) {
    if (const std::string why = WindowedGame::Missing(); !why.empty()) GTEST_SKIP() << why;
    for (const NightLevel& night : {NightLevel{"0", "9"}, NightLevel{"1", "7"}})
        for (const char* quality : {"auto", "high"}) {
            const std::string name = std::string("night_") + night.mode + "_" + night.level + "_" + quality;
            SCOPED_TRACE(name);
            // PLAY on the objective dialog, then a moment to settle.
            const auto run = WindowedGame::Start(
                name,
                std::string("--mode ") + night.mode + " --level " + night.level + " --quality " + quality +
                    " --screenshot \"" + WindowedGame::Shot(name).string() + "\" --after 1.5 --input 0.3:click@640x505",
                "1280x720");
            ASSERT_TRUE(run.exitedCleanly) << run.log;
            Picture pic;
            ASSERT_TRUE(pic.Load(run.shot()));
            const double track = MeanGrey(pic, pic.h / 2, pic.h), sky = MeanGrey(pic, pic.h / 10, pic.h / 5);
            EXPECT_GE(track, 0.30) << "the track is too dark";
            EXPECT_LT(sky, track) << "the sky is not night";
        }
}

}  // namespace
