#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/PngPicture.h"

namespace fs = std::filesystem;

namespace {

// Mean grey (0..1) of the rows [y0, y1) of a picture.
double MeanGrey(const unsigned char* px, int w, int y0, int y1) {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    return sum / (static_cast<double>(w) * (y1 - y0) * 255.0);
}

struct NightLevel {
    const char* mode;
    const char* level;
};

// A night start is floodlit: the track where the player drives (the lower half of the
// screen) is at least 30% grey, under a sky that stays darker than it. The two night levels
// with the darkest floors, at the tier this machine gets and at the full one.
TEST(NightScreenshotTest, ANightStartIsFloodlitUnderADarkSky) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    for (const NightLevel& night : {NightLevel{"0", "9"}, NightLevel{"1", "7"}})
        for (const char* quality : {"auto", "high"}) {
            const std::string name = std::string("night_") + night.mode + "_" + night.level + "_" + quality;
            SCOPED_TRACE(name);
            const fs::path dir = fs::path(binDir) / name;
            fs::remove_all(dir);
            fs::create_directories(dir);
            const fs::path png = dir / "shot.png";
            // PLAY on the objective dialog, then a moment to settle.
            const std::string cmd =
                "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" + exe.string() +
                "\" --mode " + night.mode + " --level " + night.level + " --quality " + quality + " --data-dir \"" +
                (dir / "data").string() + "\" --screenshot \"" + png.string() +
                "\" --after 1.5 --input 0.3:click@640x505 > \"" + (dir / "log.txt").string() + "\" 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir / "log.txt";
            const std::optional<engine::test::PngPicture> picture = engine::test::PngPicture::Load(png);
            ASSERT_TRUE(picture.has_value());
            const int w = picture->width(), h = picture->height();
            const unsigned char* px = picture->data();
            const double track = MeanGrey(px, w, h / 2, h), sky = MeanGrey(px, w, h / 10, h / 5);
            EXPECT_GE(track, 0.30) << "the track is too dark";
            EXPECT_LT(sky, track) << "the sky is not night";
        }
}

}  // namespace
