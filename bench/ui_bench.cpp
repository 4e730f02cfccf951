/*
 * Times the UI system on a fixed synthetic screen and the drawing of the icon sprites, with no
 * window or renderer involved. The first two benchmarks each build their own engine and widget
 * tree before the timed loop, so construction stays out of their figures. One then repaints all
 * canvases per iteration and the other casts a single point through the same tree. The icon
 * benchmark needs no engine and calls the sprite factory directly.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

namespace {

// A menu-like screen of 200 widgets: 20 panels, each with a framed button, an icon,
// a filled bar, a caption and five stars... in all 200 graphics.
struct Screen {
    // Declared as a member so that it exists before the constructor body asks it for the UI
    // system, and lives as long as the widgets.
    Engine engine;
    Screen() {
        engine.System<UISystem>().screenSize({1920.f, 1080.f});
        GameObject& root = GameObject::Create("Canvas");
        root.AddComponent<Canvas>();
        auto star = SpriteFactory::Star(32, true);
        auto coin = SpriteFactory::Coin(32);
        // Each panel carries ten graphics: its own background, the button, icon, bar and caption,
        // and five stars, so 20 panels give 200. Changing a panel's contents makes the benchmark
        // names wrong.
        for (int p = 0; p < 20; ++p) {
            GameObject& panel = root.CreateChild("panel" + std::to_string(p));
            auto& prt = panel.AddComponent<RectTransform>();
            prt.anchorMin({0.f, 1.f});
            prt.anchorMax({0.f, 1.f});
            // Five columns and four rows, offset from the top-left anchor: panel 7 is column 2,
            // row 1, at (840, -360). The 360 and 240 steps leave 20 units between panels of 340 by
            // 220.
            prt.anchoredPosition({120.f + (p % 5) * 360.f, -120.f - (p / 5) * 240.f});
            prt.sizeDelta({340.f, 220.f});
            panel.AddComponent<CanvasGroup>();
            panel.AddComponent<Image>().color({0.1f, 0.1f, 0.2f, 0.8f});
            auto add = [&](const char* name, Vector2 pos, Vector2 size) -> GameObject& {
                GameObject& g = panel.CreateChild(name);
                auto& rt = g.AddComponent<RectTransform>();
                rt.anchoredPosition(pos);
                rt.sizeDelta(size);
                return g;
            };
            GameObject& button = add("button", {0.f, -70.f}, {200.f, 60.f});
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            add("icon", {-120.f, 50.f}, {64.f, 64.f}).AddComponent<Image>().sprite(coin);
            auto& bar = add("bar", {40.f, 50.f}, {200.f, 20.f}).AddComponent<Image>();
            bar.type = Image::Type::Filled;
            bar.fillAmount(0.6f);
            auto& caption = add("caption", {0.f, 0.f}, {300.f, 40.f}).AddComponent<Text>();
            caption.text("Level " + std::to_string(p + 1));
            caption.fontSize = 28;
            caption.alignment = TextAnchor::MiddleCenter;
            for (int s = 0; s < 5; ++s)
                add("star", {-100.f + s * 50.f, -20.f}, {40.f, 40.f}).AddComponent<Image>().sprite(star);
        }
    }
};

void BM_LayoutAndPaint200Widgets(benchmark::State& state) {
    Screen screen;
    UISystem& ui = screen.engine.System<UISystem>();
    for (auto _ : state) {
        ui.PaintCanvases();
        benchmark::DoNotOptimize(ui.drawList().quads().data());
    }
    // Read after the loop, so it describes the draw list as the last paint left it.
    state.counters["quads"] = static_cast<double>(ui.drawList().quads().size());
}
BENCHMARK(BM_LayoutAndPaint200Widgets)->Unit(benchmark::kMicrosecond);

void BM_RaycastOn200Widgets(benchmark::State& state) {
    Screen screen;
    UISystem& ui = screen.engine.System<UISystem>();
    // The point is where the offsets of panel 1 and its button add up: 120 + 360 = 480 across and
    // 120 + 70 = 190 down.
    for (auto _ : state) benchmark::DoNotOptimize(ui.RaycastAll({480.f, 190.f}));
}
BENCHMARK(BM_RaycastOn200Widgets)->Unit(benchmark::kMicrosecond);

// Every sprite is drawn at load time; a screen's icon set at menu size.
void BM_DrawTheIconSet(benchmark::State& state) {
    // One iteration draws the whole set, so the time is per set, not per icon. The loop ends at
    // Settings inclusive; an enumerator placed after it would not be measured.
    for (auto _ : state)
        for (int i = 0; i <= static_cast<int>(SpriteFactory::Icon::Settings); ++i)
            benchmark::DoNotOptimize(SpriteFactory::MakeIcon(static_cast<SpriteFactory::Icon>(i), 128));
}
BENCHMARK(BM_DrawTheIconSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
