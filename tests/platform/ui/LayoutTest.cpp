/*
 * Checks where UI rectangles land in screen pixels, from the scale of the whole canvas down to
 * nested and scaled widgets, and that a screen point can be turned back into widget units. Widgets
 * are placed through UiTestScene in canvas units with y pointing up, while the expected screen
 * rectangles have y running down from the top, so a positive y position means a smaller screen y.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/ui/UiTestScene.h"

using namespace engine;

namespace {

// Both vectors hold left, top, width and height for a screen rectangle. A mismatch is reported at
// the line in here, not at the caller's.
void ExpectRect(const Vector4& actual, const Vector4& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    EXPECT_NEAR(actual.w, expected.w, 1e-3f);
}

TEST(CanvasScale, FollowsTheScreenAgainstTheReferenceResolution) {
    struct Case {
        Vector2 screen;
        float match;
        float pixelsPerUnit;
    };
    // At 1920 x 540 the width ratio is 1 and the height ratio 0.5. Match 0 takes the first, 1 the
    // second, and 0.5 gives sqrt(1 * 0.5) = 0.7071, a geometric blend rather than the average of
    // 0.75. Where both ratios agree, the match value makes no difference.
    const Case cases[] = {
        {{1920.f, 1080.f}, 0.5f, 1.f}, {{3840.f, 2160.f}, 0.5f, 2.f},    {{1920.f, 540.f}, 0.f, 1.f},
        {{1920.f, 540.f}, 1.f, 0.5f},  {{1920.f, 540.f}, 0.5f, 0.7071f}, {{960.f, 540.f}, 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        UiTestScene scene(c.screen);
        scene.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scene.canvas->pixelsPerUnit(), c.pixelsPerUnit, 1e-3f) << c.screen.x << "x" << c.screen.y;
        // The canvas always covers the screen.
        ExpectRect(scene.canvasObject->GetComponent<RectTransform>()->screenRect(), {0.f, 0.f, c.screen.x, c.screen.y});
    }
}

TEST(RectLayout, AnchorsAndPivotsPlaceWidgetsInScreenPixels) {
    UiTestScene scene;
    // Top-left anchored, pivot at its own top-left corner, 10 right and 20 down.
    auto& topLeft = scene.Widget("tl", {10.f, -20.f}, {100.f, 50.f}, nullptr, {0.f, 1.f}, {0.f, 1.f});
    ExpectRect(topLeft.screenRect(), {10.f, 20.f, 100.f, 50.f});
    // Bottom-right anchored with a centred pivot.
    auto& bottomRight = scene.Widget("br", {-100.f, 100.f}, {40.f, 40.f}, nullptr, {1.f, 0.f});
    // The pivot lands at x 1920 - 100 and y 1080 - 100; half of the 40 unit size comes off again
    // to reach the top-left corner.
    ExpectRect(bottomRight.screenRect(), {1920.f - 120.f, 1080.f - 120.f, 40.f, 40.f});

    // Stretched with insets: 10 left, 20 bottom, 30 right, 40 top.
    auto& stretched = scene.Widget("stretch", {0.f, 0.f}, {0.f, 0.f});
    stretched.Stretch({10.f, 20.f}, {-30.f, -40.f});
    ExpectRect(stretched.screenRect(), {10.f, 40.f, 1880.f, 1020.f});

    // A child anchored to its parent's bottom-right corner.
    auto& parent = scene.Widget("parent", {0.f, 0.f}, {400.f, 200.f});
    auto& child = scene.Widget("child", {0.f, 0.f}, {50.f, 50.f}, &parent.gameObject(), {1.f, 0.f}, {1.f, 0.f});
    ExpectRect(child.screenRect(), {1110.f, 590.f, 50.f, 50.f});
    // Scaling the parent scales the child about the parent's pivot.
    parent.transform().localScale({2.f, 2.f, 1.f});
    // The parent's pivot is at (960, 540), so its bottom-right corner moves from (1160, 640) to
    // (1360, 740). The child hangs from that corner and is now 100 pixels wide and high.
    ExpectRect(child.screenRect(), {1260.f, 640.f, 100.f, 100.f});
    const auto corners = child.GetScreenCorners();
    EXPECT_NEAR(corners[0].x, 1260.f, 1e-3f);  // bottom-left
    EXPECT_NEAR(corners[0].y, 740.f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1360.f, 1e-3f);  // top-right
    EXPECT_NEAR(corners[2].y, 640.f, 1e-3f);
}

TEST(RectLayout, HalfSizeScreenHalvesEverything) {
    UiTestScene scene({960.f, 540.f});
    auto& w = scene.Widget("tl", {10.f, -20.f}, {100.f, 50.f}, nullptr, {0.f, 1.f}, {0.f, 1.f});
    ExpectRect(w.screenRect(), {5.f, 10.f, 50.f, 25.f});
    // Canvas units stay those of the reference resolution.
    ExpectRect(w.canvasRect(), {10.f, 1080.f - 70.f, 100.f, 50.f});
}

TEST(RectLayout, ScreenPointToLocalPointInvertsTheLayout) {
    UiTestScene scene({1280.f, 720.f});
    auto& parent = scene.Widget("parent", {100.f, -50.f}, {300.f, 300.f});
    parent.transform().localScale({1.5f, 0.5f, 1.f});
    auto& w = scene.Widget("w", {20.f, 30.f}, {80.f, 60.f}, &parent.gameObject(), {0.f, 1.f}, {0.25f, 0.75f});
    const RectTransform::Layout l = w.layout();
    // With an 80 x 60 rectangle and pivot (0.25, 0.75), these are the pivot itself, the top-left
    // corner and the bottom-right corner. The parent's uneven scale makes an inverse that mixes up
    // the axes fail.
    for (Vector2 local : {Vector2(0.f), Vector2(-20.f, 15.f), Vector2(60.f, -45.f)}) {
        Vector2 back{0.f};
        ASSERT_TRUE(w.ScreenPointToLocalPoint(l.LocalToScreen(local), back));
        EXPECT_NEAR(back.x, local.x, 1e-2f);
        EXPECT_NEAR(back.y, local.y, 1e-2f);
    }
    // The rect is relative to the pivot.
    ExpectRect(w.rect(), {-20.f, -45.f, 80.f, 60.f});
}

}  // namespace
