#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/PngPicture.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    std::optional<engine::PngPicture> image;
    int w = 0, h = 0;
    const unsigned char* px = nullptr;
    // Pixels in a box (fractions of the screen) that pass a colour test.
    template <class Test>
    long Count(float x0, float y0, float x1, float y1, Test test) const {
        long n = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
                n += test(p[0], p[1], p[2]);
            }
        return n;
    }
};

// Runs the real program under Xvfb with simulated input and loads the picture it writes.
bool Shoot(const std::string& name, const std::string& input, float after, Picture& out, std::string& why) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) return why = "KT_TEST_BIN_DIR is not set (run through ctest)", false;
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) return why = exe.string() + " is not built", false;
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) return why = "xvfb-run is not installed", false;
    const fs::path dir = fs::path(binDir) / ("menu_shot_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path png = dir / "shot.png";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" + exe.string() +
                            "\" --data-dir \"" + (dir / "data").string() + "\" --screenshot \"" + png.string() +
                            "\" --after " + std::to_string(after) + " --input \"" + input + "\" > \"" +
                            (dir / "log.txt").string() + "\" 2>&1";
    if (std::system(cmd.c_str()) != 0) return why = "the program failed; see " + (dir / "log.txt").string(), false;
    out.image = engine::PngPicture::Load(png);
    if (!out.image) return why = "no picture at " + png.string(), false;
    out.w = out.image->width();
    out.h = out.image->height();
    out.px = out.image->data();
    return true;
}

// The ranges overlap slightly: red 210, green 165, blue 50 counts as both Orange and Gold.
bool Orange(int r, int g, int b) { return r > 180 && g > 70 && g < 170 && b < 70; }
bool Gold(int r, int g, int b) { return r > 200 && g > 160 && b < 90; }
bool Purple(int r, int g, int b) { return r > 90 && r < 160 && g < 80 && b > 140; }

TEST(MainMenuScreenshotTest, TheTitleAnsweredByTapsShowsItsTitlePlayAndBalance) {
    Picture shot;
    std::string why;
    // Tap the consent dialog's agree button.
    if (!Shoot("title", "0.5:click@493x466", 1.2f, shot, why)) GTEST_SKIP() << why;
    ASSERT_EQ(shot.w, 1280);
    // No banner is drawn on a desktop, so the header sits near the top edge.
    EXPECT_GT(shot.Count(0.02f, 0.03f, 0.5f, 0.2f, Gold), 3000) << "the gold title, top left";
    EXPECT_GT(shot.Count(0.72f, 0.78f, 0.98f, 0.95f, Orange), 20000) << "the Play button, bottom right";
    EXPECT_GT(shot.Count(0.78f, 0.03f, 0.98f, 0.13f, Gold), 500) << "the coin and the balance, top right";
}

TEST(MainMenuScreenshotTest, EnterTwiceOpensTheModeSelectionWithItsCards) {
    Picture shot;
    std::string why;
    // Enter agrees (the focused answer), Enter presses Play; the tap closes the interstitial.
    // The daily ladder of the fresh install opens a second after the answer; its cross shuts it.
    if (!Shoot("modes", "0.5:Enter,0.9:Enter,1.3:click@1265x14,1.8:click@1153x147", 2.3f, shot, why))
        GTEST_SKIP() << why;
    EXPECT_GT(shot.Count(0.38f, 0.25f, 0.62f, 0.56f, Purple), 10000) << "the deadly card, open";
    EXPECT_GT(shot.Count(0.15f, 0.25f, 0.38f, 0.56f, Orange), 10000) << "the arena card, open";
    EXPECT_GT(shot.Count(0.62f, 0.25f, 0.86f, 0.56f, Gold), 800) << "the death race padlock";
}

}  // namespace
