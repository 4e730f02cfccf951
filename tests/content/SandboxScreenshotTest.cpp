#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "combat/RadarSystem.h"
#include "content/SandboxHud.h"
#include "content/SandboxScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/PngPicture.h"
#include "platform/services/Device.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace fs = std::filesystem;

namespace {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the radar and the HUD's lines land on a screen of this size: the same scene built
// headless lays them out exactly as the window does.
struct HudPlacement {
    Box radar, title, speed;
};

Box ToBox(const engine::Vector4& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z), static_cast<int>(r.w)};
}

HudPlacement PlaceHud(int width, int height) {
    engine::Input::Reset();
    engine::Device::SetScreen(width, height, 96.f);
    engine::Engine engine;
    engine.System<engine::UISystem>().screenSize({static_cast<float>(width), static_cast<float>(height)});
    engine.RegisterScene(SandboxScene::kName, &SandboxScene::Build);
    engine.LoadScene(SandboxScene::kName);
    engine.Tick(1.f / 60.f);
    HudPlacement out;
    auto* radar = engine::GameObject::FindWithTag(SandboxScene::kPlayerTag)->GetComponent<RadarSystem>();
    const engine::Vector2 corner = radar->GetInposition();
    out.radar = {static_cast<int>(corner.x), static_cast<int>(corner.y), static_cast<int>(radar->Size),
                 static_cast<int>(radar->Size)};
    auto* hud = engine::GameObject::FindObjectOfType<SandboxHud>();
    out.title = ToBox(hud->title->rectTransform()->screenRect());
    out.speed = ToBox(hud->speedText->rectTransform()->screenRect());
    return out;
}

// Colour counts inside a box of the picture (clipped to it).
struct RegionStats {
    long pixels = 0, green = 0, bright = 0, dark = 0, titleGold = 0;
};

RegionStats Measure(const unsigned char* px, int w, int h, const Box& b) {
    RegionStats s;
    for (int y = std::max(0, b.y); y < std::min(h, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(w, b.x + b.w); ++x) {
            const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
            const double lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            ++s.pixels;
            if (p[1] > p[0] + 40 && p[1] > p[2] + 30) ++s.green;
            if (lum > 200) ++s.bright;
            if (lum < 110) ++s.dark;
            if (p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 120) ++s.titleGold;
        }
    return s;
}

// Runs the real program under Xvfb and looks at the picture it writes.
TEST(SandboxScreenshotTest, ArenaTruckRadarAndHudAreOnScreen) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";

    const fs::path out = fs::path(binDir) / "sandbox_screenshot.png";
    fs::remove(out);
    // Mesa's allocations outlive the program; leak reports from it would fail the run.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" + exe.string() +
                            "\" --scene sandbox --screenshot \"" + out.string() + "\" --after 2 > \"" + out.string() +
                            ".log\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << out << ".log";
    ASSERT_TRUE(fs::exists(out));

    const std::optional<engine::PngPicture> picture = engine::PngPicture::Load(out);
    ASSERT_TRUE(picture.has_value());
    const int w = picture->width(), h = picture->height();
    const unsigned char* px = picture->data();
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    double sum = 0, sumSq = 0;
    long orange = 0, skyBlue = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
            const double lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += lum;
            sumSq += lum * lum;
            if (p[0] > 150 && p[1] > 50 && p[1] < 200 && p[2] < 80 && p[0] > p[1] + 50) ++orange;  // the truck's paint
            if (y < h / 4 && p[2] > p[0] + 20 && p[2] > 150) ++skyBlue;
        }
    // The radar: its green disc and rings fill a good part of its square, which nothing else
    // on screen is coloured like.
    const HudPlacement hud = PlaceHud(w, h);
    const RegionStats radar = Measure(px, w, h, hud.radar);
    ASSERT_GT(radar.pixels, 1000) << "radar off screen";
    EXPECT_GT(radar.green, radar.pixels / 10) << "no radar at " << hud.radar.x << "," << hud.radar.y;
    // The speed: light letters on the dark plate. The title: gold letters.
    const RegionStats speed = Measure(px, w, h, hud.speed);
    ASSERT_GT(speed.pixels, 1000);
    EXPECT_GT(speed.bright, speed.pixels / 50) << "no speed text";
    EXPECT_GT(speed.dark, speed.pixels / 3) << "no plate behind the speed";
    const RegionStats title = Measure(px, w, h, hud.title);
    EXPECT_GT(title.titleGold, title.pixels / 100) << "no title text";
    // Outside the HUD the same kind of box holds no gold letters (the title is not just the scene).
    const RegionStats below = Measure(px, w, h, {hud.title.x, h / 2, hud.title.w, hud.title.h});
    EXPECT_LT(below.titleGold, title.titleGold / 4);
    const double n = static_cast<double>(w) * h;
    const double mean = sum / n, stddev = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
    EXPECT_GT(mean, 30.0) << "too dark: nothing lit";
    EXPECT_LT(mean, 240.0) << "washed out";
    EXPECT_GT(stddev, 15.0) << "nearly uniform";
    EXPECT_GT(orange, static_cast<long>(n * 0.005)) << "the truck is not in view";
    EXPECT_GT(skyBlue, static_cast<long>(n * 0.05)) << "no sky at the top";
}

}  // namespace
