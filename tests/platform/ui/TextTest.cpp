/*
 * Covers text from the font upwards: character widths, word wrapping, best-fit sizing, alignment
 * and the reuse of a finished layout. Most expectations are relations between measurements, such
 * as a sum of widths or a line against its limit, so they do not depend on the exact widths of the
 * default font. The alignment and reuse tests go through PaintCanvases and read the glyph quads it
 * leaves in the draw list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

using namespace engine;

namespace {

TEST(FontMetrics, WidthsAddUpAndScaleWithSize) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->MeasureWidth("", 20.f), 0.f);
    const float a = font->MeasureWidth("W", 20.f), b = font->MeasureWidth("i", 20.f);
    EXPECT_GT(a, b);  // proportional, not monospaced
    // Holds as long as a character's width does not depend on its neighbour; kerning between the
    // two letters would break it.
    EXPECT_NEAR(font->MeasureWidth("Wi", 20.f), a + b, 1e-3f);
    EXPECT_NEAR(font->MeasureWidth("Kestrel", 40.f), 2.f * font->MeasureWidth("Kestrel", 20.f), 1e-3f);
    // Unknown and broken characters measure as '?', never crash.
    EXPECT_NEAR(font->MeasureWidth("\xE4\xB8\xAD", 20.f), font->MeasureWidth("?", 20.f), 1e-3f);
    // A lead byte that announces a second byte, with the string ending before it.
    EXPECT_NEAR(font->MeasureWidth("\xC3", 20.f), font->MeasureWidth("?", 20.f), 1e-3f);
    // The two bytes carry 3 and 41 as payload: 3 * 64 + 41 = 233, which is 0xE9.
    EXPECT_EQ(Font::DecodeUtf8("\xC3\xA9"), std::vector<std::uint32_t>{0xE9});
}

TEST(TextLayout, WrapsWordsToTheRectangleAndKeepsEveryCharacter) {
    UiTestScene scene;
    auto& text = scene.Widget("label", {0.f, 0.f}, {200.f, 400.f}).gameObject().AddComponent<Text>();
    text.fontSize = 24;
    text.text("Beat the clock in this impossible track");
    const auto lines = text.WrapLines(200.f, 24.f);
    // With a single line, the checks below would say nothing about wrapping.
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(text.font->MeasureWidth(l, 24.f), 200.f) << l;
        // Putting one space back at each break restores the text only if wrapping drops exactly
        // that space and nothing else.
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text.text());
    // A word longer than the line is broken rather than spilling out.
    text.text("Supercalifragilisticexpialidocious");
    for (const auto& l : text.WrapLines(100.f, 24.f)) EXPECT_LE(text.font->MeasureWidth(l, 24.f), 100.f);
    // With overflow the paragraph stays one line; newlines always break.
    text.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    text.text("one two three four five six\nseven");
    // The width of 50 plays no part in overflow mode; the two lines come from the newline alone.
    EXPECT_EQ(text.WrapLines(50.f, 24.f).size(), 2u);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    UiTestScene scene;
    auto& text = scene.Widget("label", {0.f, 0.f}, {300.f, 60.f}).gameObject().AddComponent<Text>();
    text.text("Level Complete");
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 8;
    text.resizeTextMaxSize = 200;
    const int size = text.EffectiveFontSize({300.f, 60.f});
    // Strictly between the two limits, so the rectangle decided the size and not the clamping to
    // the minimum or maximum.
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 200);
    EXPECT_LE(text.font->MeasureWidth(text.text(), float(size)), 300.f);
    // One size up no longer fits on one line in the height.
    const float widthUp = text.font->MeasureWidth(text.text(), float(size + 1));
    const float heightUp = text.font->lineHeight() * (size + 1);
    // One size larger may fail by width, by line height or by wrapping. Which comes first depends
    // on the font, so one of them is enough.
    EXPECT_TRUE(widthUp > 300.f || heightUp > 60.f || text.WrapLines(300.f, float(size + 1)).size() > 1);
}

TEST(TextLayout, AlignmentPlacesTheGlyphsInTheRectangle) {
    UiTestScene scene;
    auto& text = scene.Widget("label", {0.f, 0.f}, {600.f, 200.f}).gameObject().AddComponent<Text>();
    text.fontSize = 30;
    text.text("HUD");
    // The rectangle spans x 660..1260, y 440..640.
    auto bounds = [&] {
        scene.ui().PaintCanvases();
        Vector4 b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& q : scene.ui().drawList().quads()) {
            b.x = std::min(b.x, q.position.x);
            b.y = std::min(b.y, q.position.y);
            b.z = std::max(b.z, q.position.x + q.size.x);
            b.w = std::max(b.w, q.position.y + q.size.y);
        }
        return b;
    };
    text.alignment = TextAnchor::UpperLeft;
    Vector4 b = bounds();
    // One quad for each letter of "HUD"; nothing else in the scene draws.
    EXPECT_EQ(scene.ui().drawList().quads().size(), 3u);
    EXPECT_NEAR(b.x, 660.f, 6.f);
    EXPECT_NEAR(b.y, 440.f, 12.f);
    text.alignment = TextAnchor::MiddleCenter;
    b = bounds();
    EXPECT_NEAR((b.x + b.z) * 0.5f, 960.f, 4.f);
    EXPECT_NEAR((b.y + b.w) * 0.5f, 540.f, 8.f);
    text.alignment = TextAnchor::LowerRight;
    b = bounds();
    EXPECT_NEAR(b.z, 1260.f, 6.f);
    EXPECT_LE(b.w, 640.f);
    // The letters stand on the baseline, some way above the bottom edge, so their lower end is
    // held to a band of 600 to 640 rather than to the edge itself.
    EXPECT_GT(b.w, 600.f);
}

// A label is laid out once per change, not once per frame, and reads the same either way.
TEST(TextLayout, ALabelIsLaidOutOncePerChange) {
    UiTestScene scene;
    RectTransform& rect = scene.Widget("label", {0.f, 0.f}, {600.f, 200.f});
    auto& text = rect.gameObject().AddComponent<Text>();
    text.fontSize = 30;
    text.text("SPEED 12 km/h");
    // The deduced return type drops the reference, so callers get their own copy of the quads.
    // That keeps the lists taken before and after a move comparable, although painting refills the
    // draw list.
    auto quads = [&] {
        scene.ui().PaintCanvases();
        return scene.ui().drawList().quads();
    };
    const auto first = quads();
    for (int i = 0; i < 5; ++i) quads();
    EXPECT_EQ(text.layoutCount(), 1) << "five more frames, nothing changed";
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes pile up on the same label. Two paints follow each one: the first has to lay the
    // text out again, the second has to reuse that layout, so the count rises by exactly one.
    for (const Change& c :
         {Change{"text", [&] { text.text("SPEED 13 km/h"); }}, Change{"size", [&] { text.fontSize = 32; }},
          Change{"alignment", [&] { text.alignment = TextAnchor::MiddleRight; }},
          Change{"rectangle", [&] {
                     rect.sizeDelta({500.f, 200.f});
                 }}}) {
        const int before = text.layoutCount();
        c.make();
        quads();
        quads();
        EXPECT_EQ(text.layoutCount(), before + 1) << c.what;
    }
    // Moving the label moves its glyphs without a new layout.
    const int before = text.layoutCount();
    const auto here = quads();
    rect.anchoredPosition({40.f, 0.f});
    const auto moved = quads();
    EXPECT_EQ(text.layoutCount(), before);
    ASSERT_EQ(moved.size(), here.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_GT(moved[i].position.x, here[i].position.x) << i;
        EXPECT_NEAR(moved[i].position.y, here[i].position.y, 1e-3f) << i;
        EXPECT_EQ(moved[i].size, here[i].size) << i;
    }
    EXPECT_FALSE(first.empty());
}

}  // namespace
