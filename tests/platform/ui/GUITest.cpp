/*
 * Checks immediate-mode drawing by running a test's own function from OnGUI during an engine tick
 * and reading the quads it leaves in the draw list. The function can be swapped between ticks, and
 * canvas images come before its quads.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UiTestScene.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

namespace {

struct Painter : Component {
    std::function<void()> paint;
    void OnGUI() override {
        // Calling an empty std::function throws, so a painter without a function draws nothing.
        if (paint) paint();
    }
};

TEST(ImmediateGUI, DrawsAfterTheCanvasesWithTintGroupsAndRotation) {
    UiTestScene scene;
    scene.ImageWidget("backdrop", {0.f, 0.f}, {100.f, 100.f});
    auto tex = SpriteFactory::WhitePixel();
    auto& painter = GameObject::Create("painter").AddComponent<Painter>();
    painter.paint = [&] {
        GUI::color({1.f, 0.5f, 0.5f, 1.f});
        GUI::DrawTexture({10.f, 20.f, 30.f, 40.f}, tex);
        // Inside the group positions count from its corner, so (5, 5) lands on (105, 105), and the
        // group's rectangle becomes the quad's clip.
        GUI::BeginGroup({100.f, 100.f, 50.f, 50.f});
        GUI::DrawTexture({5.f, 5.f, 10.f, 10.f}, tex);
        GUI::EndGroup();
        GUI::PushMatrix();
        GUI::RotateAroundPivot(90.f, {200.f, 200.f});
        GUI::DrawTexture({250.f, 190.f, 20.f, 20.f}, tex);
        GUI::PopMatrix();
        GUI::DrawTexture({0.f, 0.f, 1.f, 1.f}, nullptr);  // nothing to draw
    };
    scene.engine.Tick(0.016f);
    // This is a reference into the draw list, so it shows the new quads after the second tick
    // without being fetched again.
    const auto& quads = scene.ui().drawList().quads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].texture, nullptr);  // the canvas image comes first
    EXPECT_EQ(quads[1].position, Vector2(10.f, 20.f));
    EXPECT_EQ(quads[1].color, Vector4(1.f, 0.5f, 0.5f, 1.f));
    // A negative clip width marks a quad drawn outside a group as not clipped.
    EXPECT_LT(quads[1].clip.z, 0.f);
    EXPECT_EQ(quads[2].position, Vector2(105.f, 105.f));
    EXPECT_EQ(quads[2].clip, Vector4(100.f, 100.f, 50.f, 50.f));
    // A quarter turn clockwise about (200, 200) takes the centre (260, 200) to (200, 260).
    const Quad2D& r = quads[3];
    EXPECT_NEAR(r.rotationDegrees, -90.f, 1e-3f);  // quads count counter-clockwise
    EXPECT_NEAR(r.position.x + r.size.x * 0.5f, 200.f, 1e-3f);
    EXPECT_NEAR(r.position.y + r.size.y * 0.5f, 260.f, 1e-3f);
    // The position already includes the move around (200, 200), so the quad's pivot is its own new
    // centre and the rotation only turns it in place.
    EXPECT_NEAR(r.pivot.x, 200.f, 1e-3f);
    EXPECT_NEAR(r.pivot.y, 260.f, 1e-3f);

    // The next frame starts from a clean state.
    painter.paint = [&] { GUI::DrawTexture({0.f, 0.f, 8.f, 8.f}, tex); };
    scene.engine.Tick(0.016f);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].color, Vector4(1.f));
}

TEST(ImmediateGUI, LabelsLineUpInTheirRectangle) {
    UiTestScene scene;
    auto& painter = GameObject::Create("painter").AddComponent<Painter>();
    painter.paint = [] { GUI::Label({100.f, 100.f, 400.f, 100.f}, "GO", 40, TextAnchor::MiddleCenter); };
    scene.engine.Tick(0.016f);
    const auto& quads = scene.ui().drawList().quads();
    // One quad for each letter: the first left edge and the last right edge bound the text, whose
    // middle should be near 100 + 400 / 2 = 300.
    ASSERT_EQ(quads.size(), 2u);
    const float left = quads[0].position.x, right = quads[1].position.x + quads[1].size.x;
    EXPECT_NEAR((left + right) * 0.5f, 300.f, 4.f);
    EXPECT_GT(quads[0].position.y, 100.f);
    EXPECT_LT(quads[0].position.y + quads[0].size.y, 200.f);
}

}  // namespace
