/*
 * Paints images in a test scene and checks the resulting quads: rectangle, texture part, colour,
 * shader and order. The tests set up widgets, paint the canvases directly or through a tick, and
 * compare with pixel values worked out from the layout. Painting replaces the contents of the draw
 * list, so a reference into it has to be read before the next paint. Textures generated by
 * SpriteFactory serve as sprites and get a pixel check of their own.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIShaders.h"
#include "platform/ui/UiTestScene.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

namespace {

// Repaints and returns the single quad. A failed expectation does not end the test, so an empty
// list gives a static blank quad instead of an index out of range. The result refers into the draw
// list and holds until the next paint.
const Quad2D& OnlyQuad(UiTestScene& scene) {
    scene.ui().PaintCanvases();
    EXPECT_EQ(scene.ui().drawList().quads().size(), 1u);
    static Quad2D none;
    return scene.ui().drawList().quads().empty() ? none : scene.ui().drawList().quads()[0];
}

TEST(ImageFill, CutsTheQuadAndItsTextureFromTheOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vector4 rect;  // expected screen rect
        Vector2 uvMin, uvMax;
    };
    // A 200 x 100 image at the centre: x 860..1060, y 490..590.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, 0.25f, {860.f, 490.f, 50.f, 100.f}, {0.f, 0.f}, {0.25f, 1.f}},
        {Image::FillMethod::Horizontal, Image::Right, 0.25f, {1010.f, 490.f, 50.f, 100.f}, {0.75f, 0.f}, {1.f, 1.f}},
        {Image::FillMethod::Vertical, Image::Bottom, 0.3f, {860.f, 560.f, 200.f, 30.f}, {0.f, 0.7f}, {1.f, 1.f}},
        {Image::FillMethod::Vertical, Image::Top, 0.3f, {860.f, 490.f, 200.f, 30.f}, {0.f, 0.f}, {1.f, 0.3f}},
    };
    // For example, a right fill of 0.25 keeps 200 * 0.25 = 50 px, starting at 1060 - 50 = 1010,
    // with u from 0.75 to 1. A bottom fill of 0.3 keeps 30 px from 590 - 30 = 560, with v from 0.7
    // to 1, since v grows downwards here.
    for (const Case& c : cases) {
        UiTestScene scene;
        Image& img = scene.ImageWidget("bar", {0.f, 0.f}, {200.f, 100.f});
        img.sprite(SpriteFactory::WhitePixel());
        img.type = Image::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount(c.amount);
        const Quad2D& q = OnlyQuad(scene);
        EXPECT_NEAR(q.position.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(q.position.y, c.rect.y, 1e-3f);
        EXPECT_NEAR(q.size.x, c.rect.z, 1e-3f);
        EXPECT_NEAR(q.size.y, c.rect.w, 1e-3f);
        EXPECT_NEAR(q.uvMin.x, c.uvMin.x, 1e-4f);
        EXPECT_NEAR(q.uvMin.y, c.uvMin.y, 1e-4f);
        EXPECT_NEAR(q.uvMax.x, c.uvMax.x, 1e-4f);
        EXPECT_NEAR(q.uvMax.y, c.uvMax.y, 1e-4f);
    }
}

TEST(ImageFill, RadialUsesTheWedgeShaderAndEmptyDrawsNothing) {
    UiTestScene scene;
    Image& img = scene.ImageWidget("timer", {0.f, 0.f}, {100.f, 100.f});
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Radial360;
    img.fillOrigin = 2;
    img.fillAmount(0.4f);
    const Quad2D& q = OnlyQuad(scene);
    ASSERT_NE(q.shader, nullptr);
    EXPECT_STREQ(q.shader, UIShaders::kRadialFillName);
    // The first two parameters are the fill amount and the origin set above.
    EXPECT_EQ(q.shaderParams, Vector4(0.4f, 2.f, 1.f, 0.f));
    img.fillAmount(-3.f);  // clamped to 0
    EXPECT_EQ(img.fillAmount(), 0.f);
    // From here on q must not be read, since it refers to a quad of the previous paint.
    scene.ui().PaintCanvases();
    EXPECT_TRUE(scene.ui().drawList().quads().empty());
}

TEST(ImagePaint, KeepsAspectSizesNativelyAndMultipliesGroupAlpha) {
    UiTestScene scene;
    Image& img = scene.ImageWidget("icon", {0.f, 0.f}, {100.f, 100.f});
    img.sprite(Sprite(SpriteFactory::Coin(64), {0.f, 0.f, 64.f, 32.f}));
    img.preserveAspect = true;
    // A copy this time, because the canvases are painted again further down.
    Quad2D q = OnlyQuad(scene);
    // The sprite is 64 x 32, so in a 100 x 100 box it keeps the full width and half the height,
    // centred at 540 - 25 = 515. It covers 32 of the texture's 64 rows, hence v ends at 0.5.
    EXPECT_NEAR(q.size.x, 100.f, 1e-3f);
    EXPECT_NEAR(q.size.y, 50.f, 1e-3f);
    EXPECT_NEAR(q.position.y, 515.f, 1e-3f);
    EXPECT_NEAR(q.uvMax.y, 0.5f, 1e-4f);
    img.SetNativeSize();
    EXPECT_EQ(img.rectTransform()->sizeDelta(), Vector2(64.f, 32.f));

    img.color({1.f, 0.f, 0.f, 0.8f});
    scene.canvasObject->AddComponent<CanvasGroup>().alpha(0.5f);
    img.gameObject().AddComponent<CanvasGroup>().alpha(0.5f);
    q = OnlyQuad(scene);
    // The image's own 0.8 times 0.5 for each of the two groups gives 0.2; red is left as it was.
    EXPECT_NEAR(q.color.w, 0.2f, 1e-4f);
    EXPECT_EQ(q.color.x, 1.f);
    // A group that ignores its parents only counts itself.
    img.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    q = OnlyQuad(scene);
    EXPECT_NEAR(q.color.w, 0.4f, 1e-4f);
}

TEST(RawImagePaint, ShowsTheChosenPartOfItsTexture) {
    UiTestScene scene;
    auto& raw = scene.Widget("video", {0.f, 0.f}, {320.f, 180.f}).gameObject().AddComponent<RawImage>();
    raw.texture = std::make_shared<Texture>(64, 32);
    // Holds x, y, width and height: 0.5 + 0.5 puts the right end at u 1. The native size counts
    // only the part shown, 64 * 0.5 = 32 px wide.
    raw.uvRect = {0.5f, 0.f, 0.5f, 1.f};
    const Quad2D& q = OnlyQuad(scene);
    EXPECT_EQ(q.texture, raw.texture);
    EXPECT_EQ(q.uvMin, Vector2(0.5f, 0.f));
    EXPECT_EQ(q.uvMax, Vector2(1.f, 1.f));
    raw.SetNativeSize();
    EXPECT_EQ(raw.rectTransform()->sizeDelta(), Vector2(32.f, 32.f));
}

TEST(SpriteFactory, DrawsOpaqueShapesOnATransparentGround) {
    auto star = SpriteFactory::Star(64, true);
    EXPECT_EQ(star->GetPixel(0, 0).w, 0.f);
    EXPECT_GT(star->GetPixel(32, 34).w, 0.99f);
    auto empty = SpriteFactory::Star(64, false);
    // The same point has less red with false than with true, so the two kinds of star can be told
    // apart.
    EXPECT_LT(empty->GetPixel(32, 34).x, star->GetPixel(32, 34).x);
    for (auto icon : {SpriteFactory::Icon::Home, SpriteFactory::Icon::Pause, SpriteFactory::Icon::Restart,
                      SpriteFactory::Icon::Next, SpriteFactory::Icon::Music, SpriteFactory::Icon::Sound}) {
        auto t = SpriteFactory::MakeIcon(icon, 32);
        // Counts pixels more than half opaque. Over 30 means that a shape was drawn, and under
        // 1024 - 100 = 924 that enough of the ground stays clear around it.
        int covered = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) covered += t->GetPixel(x, y).w > 0.5f;
        EXPECT_GT(covered, 30);
        EXPECT_LT(covered, 32 * 32 - 100);
    }
    auto card = SpriteFactory::CardBack(60, 90);
    EXPECT_EQ(card->width(), 60);
    EXPECT_GT(card->GetPixel(30, 45).w, 0.99f);
}

}  // namespace

namespace {

TEST(CanvasPaint, OrdersCanvasesAndSkipsWhatIsHidden) {
    UiTestScene scene;
    Image& low = scene.ImageWidget("low", {0.f, 0.f}, {10.f, 10.f});
    low.color({1.f, 0.f, 0.f, 1.f});
    GameObject& top = GameObject::Create("Popup");
    auto& popup = top.AddComponent<Canvas>();
    popup.sortingOrder = 10;
    auto& popupImage = top.CreateChild("panel").AddComponent<RectTransform>().gameObject().AddComponent<Image>();
    popupImage.color({0.f, 1.f, 0.f, 1.f});
    // The popup was created later but has order 10 against 20, so it must paint first: sorting
    // order outranks creation order.
    scene.canvas->sortingOrder = 20;
    scene.ui().PaintCanvases();
    // Taken as a copy, so these quads stay as they are when the canvases are painted again.
    auto quads = scene.ui().drawList().quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, popupImage.color());  // the lower order paints first
    EXPECT_EQ(quads[1].color, low.color());

    low.enabled(false);
    popupImage.color({0.f, 1.f, 0.f, 0.f});  // fully transparent: nothing to draw
    scene.ui().PaintCanvases();
    EXPECT_TRUE(scene.ui().drawList().quads().empty());
    low.enabled(true);
    // The popup image is still fully transparent and low is on again, so an empty list now depends
    // on the canvas object being off.
    scene.canvasObject->SetActive(false);
    scene.ui().PaintCanvases();
    EXPECT_TRUE(scene.ui().drawList().quads().empty());
}

}  // namespace

namespace {

TEST(ImageSliced, KeepsBordersAndStretchesTheMiddle) {
    UiTestScene scene({960.f, 540.f});  // half scale: one canvas unit is half a pixel
    Image& panel = scene.ImageWidget("panel", {0.f, 0.f}, {400.f, 200.f});
    Sprite s(SpriteFactory::RoundedRect(40, 40, 10, Vector4(1.f)));
    s.border = {10.f, 10.f, 10.f, 10.f};
    panel.sprite(s);
    panel.type = Image::Type::Sliced;
    scene.ui().PaintCanvases();
    const auto& quads = scene.ui().drawList().quads();
    // Three by three parts, row by row: 0 is the top left corner, 4 the middle and 8 the bottom
    // right corner.
    ASSERT_EQ(quads.size(), 9u);
    // Corners: 10 units = 5 px; the middle takes the rest of the 200 x 100 px rectangle.
    EXPECT_EQ(quads[0].size, Vector2(5.f, 5.f));
    // On a 960 x 540 screen the panel is centred at (480, 270). Its middle is 200 - 2 * 5 = 190 by
    // 100 - 2 * 5 = 90 px, and its far corner is (480 + 100, 270 + 50).
    EXPECT_EQ(quads[4].size, Vector2(190.f, 90.f));
    EXPECT_EQ(quads[8].position + quads[8].size, Vector2(580.f, 320.f));
    // Borders of 10 on a 40 px texture leave the middle the range from 10 / 40 to 30 / 40.
    EXPECT_NEAR(quads[4].uvMin.x, 0.25f, 1e-6f);
    EXPECT_NEAR(quads[4].uvMax.y, 0.75f, 1e-6f);
    // Smaller than its borders: they shrink together; without a middle, eight parts.
    panel.rectTransform()->sizeDelta({10.f, 10.f});
    panel.fillCenter = false;
    scene.ui().PaintCanvases();
    ASSERT_EQ(scene.ui().drawList().quads().size(), 4u);  // the stretched parts have no room left
    // 10 units are 5 px here, but two borders of 5 px need 10, so each corner shrinks to half, 2.5
    // px.
    EXPECT_EQ(scene.ui().drawList().quads()[0].size, Vector2(2.5f, 2.5f));
}

}  // namespace

namespace {

// Headless runs draw no frame: the canvases are not painted, and nothing else changes.
TEST(UiPaintingTest, ACanvasIsPaintedOnlyWhenSomeoneDrawsTheFrame) {
    UiTestScene scene;
    Image& image = scene.ImageWidget("badge", {0.f, 0.f}, {64.f, 64.f});
    scene.engine.Tick(0.016f);
    EXPECT_FALSE(scene.ui().drawList().quads().empty());
    scene.engine.framesDrawn = false;
    // An undrawn tick has to leave the list empty, not holding the quads of the last drawn frame.
    scene.engine.Tick(0.016f);
    EXPECT_TRUE(scene.ui().drawList().quads().empty());
    // The rectangle is x, y, width and height, so the point tested below is the widget's centre.
    const Vector4 r = image.GetComponent<RectTransform>()->screenRect();
    EXPECT_FALSE(scene.ui().RaycastAll({r.x + r.z * 0.5f, r.y + r.w * 0.5f}).empty())
        << "pointer events still find the widget";
    EXPECT_TRUE(image.isActiveAndEnabled());
}

}  // namespace
