/*
 * Injects presses, drags and releases as screen positions and checks the hue, saturation and value
 * the picker derives, the events it raises and the values its shader receives. Where a press lands
 * decides what the whole drag changes: the ring sets the hue, the square sets saturation and
 * value, and the gap between them changes nothing. Positions are fractions of the picker's shorter
 * side, measured from its centre. In the default scene the square reaches 0.3 and the ring starts
 * at 0.4.
 */
#include <gtest/gtest.h>

#include <vector>

#include "garage/ColorPicker.h"
#include "garage/ColorPickerShader.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Shader2DRegistry.h"
#include "platform/ui/UiTestScene.h"

using namespace engine;

namespace {

// Counts the three shared events for one test and leaves them as they were.
struct EventLog {
    std::vector<Vector4> changed, started, ended;
    Event<Vector4>::Id a, b, c;
    // The events are static and outlive a picker, and the handlers hold this object's address, so
    // the log must unsubscribe before it goes. It counts what is raised after its creation, not
    // what building a picker did.
    EventLog() {
        a = ColorPicker::onColorChanged.Subscribe([this](Vector4 v) { changed.push_back(v); });
        b = ColorPicker::onColorChangedStarted.Subscribe([this](Vector4 v) { started.push_back(v); });
        c = ColorPicker::onColorChangedEnded.Subscribe([this](Vector4 v) { ended.push_back(v); });
    }
    ~EventLog() {
        ColorPicker::onColorChanged.Unsubscribe(a);
        ColorPicker::onColorChangedStarted.Unsubscribe(b);
        ColorPicker::onColorChangedEnded.Unsubscribe(c);
    }
};

struct PickerScene : UiTestScene {
    ColorPicker* picker = nullptr;
    Vector2 centre{960.f, 540.f};
    float side = 0.f;

    // On a 1920 x 1080 screen one canvas unit is one pixel.
    explicit PickerScene(Vector2 size = {200.f, 200.f}, float svHalf = 0.3f, bool withMaterial = true,
                         std::string shader = ColorPicker::colorPickerShaderName) {
        Image& img = ImageWidget("picker", {0.f, 0.f}, size);
        // The material has to be on the image before the picker is added, because a missing picker
        // shader is reported and replaced during that step.
        if (withMaterial) img.material(ColorPickerShader::CreateMaterial(0.4f, svHalf));
        picker = &img.gameObject().AddComponent<ColorPicker>(shader);
        // The picker works in a centred square, so a 300 x 200 rectangle is measured by 200 in
        // both directions.
        side = std::min(size.x, size.y);
    }
    // Screen pixel of a relative position (y up).
    Vector2 At(float x, float y) const { return {centre.x + x * side, centre.y - y * side}; }
};

TEST(ColorPicker, StartsAtPureRedAndConvertsColours) {
    PickerScene scene;
    EXPECT_EQ(scene.picker->color(), Vector4(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(scene.picker->pointerDownLocation, PointerDownLocation::Outside);
    EventLog log;
    scene.picker->color({0.f, 0.f, 1.f, 1.f});
    EXPECT_NEAR(scene.picker->h, 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(scene.picker->s, 1.f, 1e-5f);
    ASSERT_EQ(log.changed.size(), 1u);
    EXPECT_NEAR(log.changed[0].z, 1.f, 1e-5f);
    const Vector4 hsv = scene.picker->image->material()->GetVector(ColorPicker::_HSV);
    EXPECT_NEAR(hsv.x, 2.f / 3.f, 1e-5f);
    EXPECT_EQ(hsv.w, 0.f);
    // The first colour becomes hue 5/12, saturation 2/3 and value 0.6 on the way. Grey has
    // saturation 0, so whatever hue it gets must not disturb the colour read back.
    for (Vector4 c : {Vector4(0.2f, 0.6f, 0.4f, 1.f), Vector4(1.f, 1.f, 0.f, 1.f), Vector4(0.5f, 0.5f, 0.5f, 1.f)}) {
        scene.picker->color(c);
        const Vector4 back = scene.picker->color();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c[i], 1e-4f);
    }
}

TEST(ColorPicker, RingPressesPickTheHueFromTheAngle) {
    struct Case {
        Vector2 relative;
        float hue;
    };
    // The hue is the angle counter-clockwise from the right as a fraction of a turn, so straight
    // down, -90 degrees, wraps to 0.75. The last point touches the square's corner but lies 0.424
    // from the centre, and there the ring wins.
    const Case cases[] = {{{0.45f, 0.f}, 0.f},
                          {{0.f, 0.45f}, 0.25f},
                          {{-0.45f, 0.f}, 0.5f},
                          {{0.f, -0.45f}, 0.75f},
                          {{0.3f, 0.3f}, 0.125f}};
    for (const Case& c : cases) {
        PickerScene scene;
        // None of the expected hues is 0.9, so a match can only come from the press.
        scene.picker->h = 0.9f;
        EventLog log;
        EventSystem::InjectPointerDown(scene.At(c.relative.x, c.relative.y));
        EXPECT_EQ(scene.picker->pointerDownLocation, PointerDownLocation::HueCircle);
        EXPECT_NEAR(scene.picker->h, c.hue, 1e-4f) << c.relative.x << "," << c.relative.y;
        EXPECT_EQ(log.started.size(), 1u);
        EXPECT_EQ(log.changed.size(), 1u);
        EventSystem::InjectPointerUp(scene.At(c.relative.x, c.relative.y));
        EXPECT_EQ(scene.picker->pointerDownLocation, PointerDownLocation::Outside);
        EXPECT_EQ(log.ended.size(), 1u);
    }
}

TEST(ColorPicker, SquarePressesPickSaturationAndValueAndDragsClampAtTheEdge) {
    PickerScene scene;
    EventLog log;
    EventSystem::InjectPointerDown(scene.centre);
    EXPECT_EQ(scene.picker->pointerDownLocation, PointerDownLocation::SVSquare);
    EXPECT_NEAR(scene.picker->s, 0.5f, 1e-4f);
    EXPECT_NEAR(scene.picker->v, 0.5f, 1e-4f);
    // The square spans -0.3 to 0.3, so x gives (0.15 + 0.3) / 0.6 = 0.75 and y gives (-0.15 + 0.3)
    // / 0.6 = 0.25.
    EventSystem::InjectPointerMove(scene.At(0.15f, -0.15f));
    EXPECT_NEAR(scene.picker->s, 0.75f, 1e-4f);
    EXPECT_NEAR(scene.picker->v, 0.25f, 1e-4f);
    // Past the square, onto the ring and beyond: the extremes hold and the hue stays.
    EventSystem::InjectPointerMove(scene.At(0.45f, 0.f));
    EventSystem::InjectPointerMove(scene.At(2.f, -3.f));
    EXPECT_NEAR(scene.picker->s, 1.f, 1e-4f);
    EXPECT_NEAR(scene.picker->v, 0.f, 1e-4f);
    // The picker starts at hue 1, the same red as hue 0, so 1 here means the ring was crossed
    // without effect.
    EXPECT_NEAR(scene.picker->h, 1.f, 1e-4f);
    EventSystem::InjectPointerUp(scene.At(2.f, -3.f));
    EXPECT_EQ(log.started.size(), 1u);
    EXPECT_EQ(log.ended.size(), 1u);
    // One change for the press and one for each of the three moves, including those held at the
    // edge; the release adds none.
    EXPECT_EQ(log.changed.size(), 4u);
}

TEST(ColorPicker, APressBetweenSquareAndRingChangesNothingButStillStarts) {
    PickerScene scene;
    EventLog log;
    // 0.35 falls between the square's 0.3 and the ring's 0.4. The moves that follow cross the ring
    // and the centre, where a fresh press would have picked something.
    EventSystem::InjectPointerDown(scene.At(0.35f, 0.f));
    EXPECT_EQ(scene.picker->pointerDownLocation, PointerDownLocation::Outside);
    EXPECT_EQ(log.started.size(), 1u);
    EXPECT_EQ(log.started[0], Vector4(1.f, 0.f, 0.f, 1.f));
    EventSystem::InjectPointerMove(scene.At(0.f, 0.45f));
    EventSystem::InjectPointerMove(scene.centre);
    EXPECT_TRUE(log.changed.empty());
    EXPECT_EQ(scene.picker->color(), Vector4(1.f, 0.f, 0.f, 1.f));
    EventSystem::InjectPointerUp(scene.centre);
    EXPECT_EQ(log.ended.size(), 1u);
}

TEST(ColorPicker, DraggingFromTheRingIntoTheSquareKeepsChangingTheHue) {
    PickerScene scene;
    EventSystem::InjectPointerDown(scene.At(0.f, 0.45f));
    EXPECT_NEAR(scene.picker->h, 0.25f, 1e-4f);
    // In a drag that began on the ring the angle counts and the distance does not: 180 degrees
    // give 0.5.
    EventSystem::InjectPointerMove(scene.At(-0.1f, 0.f));  // inside the square, straight left
    EXPECT_NEAR(scene.picker->h, 0.5f, 1e-4f);
    EXPECT_EQ(scene.picker->s, 1.f);
    EXPECT_EQ(scene.picker->v, 1.f);
    EventSystem::InjectPointerUp(scene.At(-0.1f, 0.f));
}

TEST(ColorPicker, AWideRectangleWorksOnItsCentredSquare) {
    PickerScene scene({300.f, 200.f});
    // The aspect ratio, 300 / 200 = 1.5, is read after a frame because the picker refreshes its
    // material in the per-frame step.
    scene.engine.Tick(0.016f);
    EXPECT_NEAR(scene.picker->image->material()->GetFloat(ColorPicker::_AspectRatio), 1.5f, 1e-5f);
    // 90 px right of the centre is 0.45 of the 200 px square: on the ring.
    EventSystem::InjectPointerDown({1050.f, 540.f});
    EXPECT_EQ(scene.picker->pointerDownLocation, PointerDownLocation::HueCircle);
    EventSystem::InjectPointerUp({1050.f, 540.f});
    // 50 px up from the centre is +0.25: in the square's upper half.
    EventSystem::InjectPointerDown({960.f, 490.f});
    EXPECT_EQ(scene.picker->pointerDownLocation, PointerDownLocation::SVSquare);
    EXPECT_NEAR(scene.picker->v, (0.25f + 0.3f) / 0.6f, 1e-4f);
    EventSystem::InjectPointerUp({960.f, 490.f});
}

TEST(ColorPicker, WithoutThePickerShaderItWarnsAndMakesItsOwnMaterial) {
    // The warning comes while the scene is being built, so the capture has to exist first.
    LogCapture log;
    PickerScene scene({200.f, 200.f}, 0.3f, false);
    EXPECT_EQ(log.Count("Color picker requires image material with UI/ColorPicker shader.", LogLevel::Warning), 1);
    ASSERT_NE(scene.picker->generatedMaterial, nullptr);
    EXPECT_EQ(scene.picker->image->material(), scene.picker->generatedMaterial);
    EXPECT_TRUE(scene.picker->IsShaderValid());
    EventSystem::InjectPointerDown(scene.At(0.f, 0.45f));
    EXPECT_NEAR(scene.picker->h, 0.25f, 1e-4f);
    EventSystem::InjectPointerUp(scene.At(0.f, 0.45f));
    // Destroying the picker destroys the material it made.
    Image* image = scene.picker->image.get();
    // A weak pointer does not keep the material alive, so expired() proves that neither the image
    // nor another owner still holds it. The picker cannot be asked for it once it is destroyed.
    std::weak_ptr<UIMaterial> made = scene.picker->generatedMaterial;
    Object::Destroy(*scene.picker);
    scene.engine.Tick(0.016f);
    EXPECT_EQ(image->material(), nullptr);
    EXPECT_TRUE(made.expired());
}

TEST(ColorPicker, WithNoShaderAtAllPressesAreIgnoredButReleasesStillEnd) {
    LogCapture log;
    PickerScene scene({200.f, 200.f}, 0.3f, false, "");
    EXPECT_EQ(log.Count("requires image material", LogLevel::Warning), 1);
    EXPECT_FALSE(scene.picker->IsShaderValid());
    EventLog events;
    EventSystem::InjectPointerDown(scene.centre);
    EventSystem::InjectPointerMove(scene.At(0.1f, 0.1f));
    EXPECT_TRUE(events.started.empty());
    EXPECT_TRUE(events.changed.empty());
    // The release raises the ended event although no started event came before it, so a listener
    // cannot count on the two arriving in pairs.
    EventSystem::InjectPointerUp(scene.centre);
    EXPECT_EQ(events.ended.size(), 1u);
    scene.engine.Tick(0.016f);  // the per-frame step is skipped without a crash
}

TEST(ColorPickerShader, PacksTheMaterialIntoTheQuad) {
    PickerScene scene({300.f, 200.f}, 0.3f);
    scene.picker->color({0.f, 1.f, 0.f, 1.f});
    scene.engine.Tick(0.016f);
    const auto& quads = scene.ui().drawList().quads();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_NE(quads[0].shader, nullptr);
    EXPECT_STREQ(quads[0].shader, "UI/ColorPicker");
    // The material's values travel in the quad's own fields: the hue, 1/3 for green, in x and the
    // aspect ratio in w of shaderParams, and the 0.4 and 0.3 the material was made with in the
    // colour's x and y.
    EXPECT_NEAR(quads[0].shaderParams.x, 1.f / 3.f, 1e-5f);
    EXPECT_NEAR(quads[0].shaderParams.w, 1.5f, 1e-5f);
    EXPECT_NEAR(quads[0].color.x, 0.4f, 1e-6f);
    EXPECT_NEAR(quads[0].color.y, 0.3f, 1e-6f);
    ASSERT_TRUE(Shader2DRegistry::Has("UI/ColorPicker"));
    EXPECT_NE(Shader2DRegistry::Source("UI/ColorPicker").find("void main()"), std::string::npos);
    EXPECT_TRUE(Shader2DRegistry::Has("UI/RadialFill"));
}

}  // namespace
