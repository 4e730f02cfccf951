/*
 * Drives a horizontal ScrollRect by its normalized position and by injected pointer events, then
 * reads the result back from the content's anchored position, the click count and the painted
 * quads. The tests share ScrollScene, whose 1200 unit content in a 400 unit viewport can travel
 * 800 units, so positions 0 to 1 stand for content offsets 0 to -800.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestScene.h"

using namespace engine;

namespace {

struct ScrollScene : UiTestScene {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    ScrollScene() {
        // A 400 x 100 viewport at the centre (x 760..1160) over 1200 units of content.
        Image& view = ImageWidget("view", {0.f, 0.f}, {400.f, 100.f});
        view.gameObject().AddComponent<RectMask2D>();
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->vertical = false;
        // Without inertia the content stays where the pointer left it, so offsets can be compared
        // exactly; the inertia test turns it back on.
        scroll->inertia = false;
        // Anchor and pivot both sit on the left edge, so an anchored x of 0 shows the start of the
        // content.
        content = &Widget("content", {0.f, 0.f}, {1200.f, 100.f}, &view.gameObject(), {0.f, 0.5f}, {0.f, 0.5f});
        scroll->content = content;
        Image& b = ImageWidget("item", {0.f, 0.f}, {100.f, 100.f}, &content->gameObject());
        // ImageWidget anchors at the parent's centre. Moving the anchor to the left edge and the
        // centred pivot to x 50 puts the item over the first 100 units, x 760..860 on screen.
        b.rectTransform()->anchorMin({0.f, 0.5f});
        b.rectTransform()->anchorMax({0.f, 0.5f});
        b.rectTransform()->anchoredPosition({50.f, 0.f});
        button = &b.gameObject().AddComponent<Button>();
        // The handler keeps this, so the scene must stay at one address for as long as clicks are
        // counted.
        button->onClick.Subscribe([this] { ++clicks; });
    }
};

TEST(ScrollRect, NormalizedPositionMapsToTheContentOffset) {
    ScrollScene scene;
    EXPECT_NEAR(scene.scroll->horizontalNormalizedPosition(), 0.f, 1e-4f);
    struct Case {
        float set, anchoredX, read;
    };
    for (Case c : {Case{0.5f, -400.f, 0.5f}, Case{1.f, -800.f, 1.f}, Case{0.f, 0.f, 0.f}, Case{1.7f, -800.f, 1.f},
                   Case{-2.f, 0.f, 0.f}}) {
        scene.scroll->horizontalNormalizedPosition(c.set);
        EXPECT_NEAR(scene.content->anchoredPosition().x, c.anchoredX, 1e-3f) << c.set;
        EXPECT_NEAR(scene.scroll->horizontalNormalizedPosition(), c.read, 1e-4f) << c.set;
    }
}

TEST(ScrollRect, DraggingMovesTheContentWithinBoundsAndCancelsTheClick) {
    ScrollScene scene;
    // Starts outside the 0..1 range, so a callback that never came cannot pass for a real value.
    float reported = -1.f;
    scene.scroll->onValueChanged.Subscribe([&](Vector2 v) { reported = v.x; });
    // Press on the item, drag 200 px to the left: the content follows, the item does not click.
    EventSystem::InjectPointerDown({810.f, 540.f});
    EventSystem::InjectPointerMove({610.f, 540.f});
    EventSystem::InjectPointerUp({610.f, 540.f});
    // One screen pixel is one canvas unit here, so 200 pixels of the 800 unit travel give 0.25.
    EXPECT_NEAR(scene.content->anchoredPosition().x, -200.f, 1e-3f);
    EXPECT_NEAR(scene.scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_NEAR(reported, 0.25f, 1e-4f);
    EXPECT_EQ(scene.clicks, 0);
    // Dragging far past the end holds at the end; vertical moves are ignored.
    EventSystem::InjectPointerDown({1000.f, 540.f});
    EventSystem::InjectPointerMove({-2000.f, 300.f});
    EventSystem::InjectPointerUp({-2000.f, 300.f});
    EXPECT_NEAR(scene.scroll->horizontalNormalizedPosition(), 1.f, 1e-4f);
    EXPECT_NEAR(scene.content->anchoredPosition().y, 0.f, 1e-4f);
}

TEST(ScrollRect, ViewportClipsContentAndHidesItFromThePointer) {
    ScrollScene scene;
    scene.scroll->horizontalNormalizedPosition(1.f);  // the item is now 800 units left, off the viewport
    scene.ui().PaintCanvases();
    const auto& quads = scene.ui().drawList().quads();
    // The content object has no image, which leaves the viewport's quad and the item's. The item
    // is still in the list although it is out of view; its clip, given as left, top, width and
    // height, is what hides it.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[1].clip.x, 760.f, 1e-3f);
    EXPECT_NEAR(quads[1].clip.z, 400.f, 1e-3f);
    // The item's own rectangle (x -40..60) lies outside the clip.
    EXPECT_TRUE(scene.ui().RaycastAll({10.f, 540.f}).empty());
}

TEST(ScrollRect, InertiaCarriesOnAndSlowsDown) {
    ScrollScene scene;
    scene.scroll->inertia = true;
    scene.engine.Tick(0.02f);
    EventSystem::InjectPointerDown({1000.f, 540.f});
    EventSystem::InjectPointerMove({990.f, 540.f});
    EventSystem::InjectPointerUp({990.f, 540.f});
    const float after = scene.content->anchoredPosition().x;
    ASSERT_LT(scene.scroll->velocity().x, 0.f);
    for (int i = 0; i < 200; ++i) scene.engine.Tick(0.02f);
    EXPECT_LT(scene.content->anchoredPosition().x, after);
    // Compared exactly: the speed has to come to a full stop within these 200 steps (4 seconds),
    // not just fade towards zero.
    EXPECT_EQ(scene.scroll->velocity(), Vector2(0.f));
    EXPECT_GE(scene.content->anchoredPosition().x, -800.f);
}

}  // namespace
