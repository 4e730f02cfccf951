/*
 * Makes the menu's widgets by layering a fixed style over UiKit's rectangles, pictures and labels.
 * Box and Fill place a rectangle, Plate and Picture put an image on it, and the buttons and
 * dialogs are put together from those pieces. Most pictures come from SpriteCache under a key that
 * spells out their parameters, while Gradient, Stripes and Banner paint a new texture on every
 * call. Children paint in the order they are created, so the order of calls inside a widget
 * decides what covers what.
 */
#include "content/MenuWidgets.h"

#include <cmath>
#include <string>

#include "content/SpriteCache.h"
#include "content/UiKit.h"
#include "menu/MenuNavigation.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

GameObject& MenuWidgets::RootCanvas(const char* name, int sortingOrder, bool active) {
    GameObject& go = GameObject::Create(name);
    auto& canvas = go.AddComponent<Canvas>();
    // With the height matched, a 20:9 screen is 2400 units wide and a 4:3 one 1440, so content
    // placed near the sides should be anchored there rather than offset from the centre by half of
    // 1920.
    canvas.referenceResolution = {1920.f, kReferenceHeight};
    // Landscape screens of any shape keep the full height; wider phones get more width.
    canvas.matchWidthOrHeight = 1.f;
    canvas.sortingOrder = sortingOrder;
    go.SetActive(active);
    return go;
}

MenuNavigation& MenuWidgets::FocusLayer(int sortingOrder) {
    GameObject& focusCanvas = RootCanvas("Focus", sortingOrder);
    RectTransform& ring = Box(focusCanvas, "FocusRing", {0.f, 0.f}, {0.f, 0.f}, {100.f, 100.f});
    Sprite ringSprite(FocusRingPicture());
    // The 64-pixel picture keeps 26 pixels at each edge unstretched, which leaves a 12-pixel
    // middle to stretch, so the ring's corners hold their shape around a button of any size.
    ringSprite.border = Vector4(26.f);
    auto& ringImage = ring.gameObject().AddComponent<Image>();
    ringImage.sprite(ringSprite);
    ringImage.type = Image::Type::Sliced;
    // The ring is drawn over the focused widget and would otherwise take the taps meant for it.
    ringImage.raycastTarget = false;
    auto& navigation = focusCanvas.AddComponent<MenuNavigation>();
    navigation.focusRing = &ring;
    return navigation;
}

RectTransform& MenuWidgets::Box(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                                Vector2 pivot) {
    // UiKit::Widget takes the pivot before the position and size, so the arguments change order
    // here.
    return UiKit::Widget(parent, name, anchor, pivot, position, size);
}

RectTransform& MenuWidgets::Fill(GameObject& parent, const char* name) { return UiKit::Fill(parent, name); }

std::shared_ptr<Texture> MenuWidgets::CoinPicture(int size) {
    return SpriteCache::Get("coin " + std::to_string(size), [size] { return SpriteFactory::Coin(size); });
}

std::shared_ptr<Texture> MenuWidgets::Disc(const Vector4& color) {
    return SpriteCache::Get("disc " + SpriteCache::Key(color),
                            [color] { return SpriteFactory::RoundButton(128, color); });
}

std::shared_ptr<Texture> MenuWidgets::IconPicture(SpriteFactory::Icon icon) {
    return SpriteCache::Get("icon " + std::to_string(static_cast<int>(icon)),
                            [icon] { return SpriteFactory::MakeIcon(icon, 96); });
}

std::shared_ptr<Texture> MenuWidgets::StarPicture(int size, bool filled, const Vector4& color) {
    // The key names every value the lambda captures. A parameter missing from it would make two
    // different stars share whichever picture was drawn first.
    return SpriteCache::Get(
        "star " + std::to_string(size) + (filled ? " filled " : " empty ") + SpriteCache::Key(color),
        [=] { return SpriteFactory::Star(size, filled, color); });
}

std::shared_ptr<Texture> MenuWidgets::BackArrow() {
    return SpriteCache::Get("back arrow", [] { return SpriteFactory::Arrow(96, SpriteFactory::Direction::Left); });
}

std::shared_ptr<Texture> MenuWidgets::FocusRingPicture() {
    return SpriteCache::Get("focus ring",
                            [] { return SpriteFactory::RoundedRect(64, 64, 24, Vector4(0.f), kGold, 7); });
}

// One white texture serves every plate, because the colour comes from the image's tint. It is made
// on the first call and kept until the program ends.
std::shared_ptr<Texture> MenuWidgets::RoundedWhite() {
    static std::shared_ptr<Texture> texture = SpriteFactory::RoundedRect(64, 64, 22, kWhite);
    return texture;
}

std::shared_ptr<Texture> MenuWidgets::Gradient(const Vector4& top, const Vector4& bottom) {
    auto tex = std::make_shared<Texture>(4, 64, "gradient");
    for (int y = 0; y < 64; ++y) {
        // Dividing by 63, the last row's index, makes row 0 exactly `top` and row 63 exactly
        // `bottom`; row 21 is a third of the way between.
        const float t = static_cast<float>(y) / 63.f;
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, top * (1.f - t) + bottom * t);
    }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> MenuWidgets::Stripes(const Vector4& base) {
    // Diagonal hazard stripes over a vertical shade: the face of a mode card.
    auto tex = std::make_shared<Texture>(64, 64, "stripes");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The shade falls from 1.05 on row 0 to 0.60 on row 63.
            const float shade = 1.05f - 0.45f * static_cast<float>(y) / 63.f;
            // Pixels whose x + y is 0 to 7 are bright, 8 to 15 dim, and so on. The pattern repeats
            // every 16 pixels, which divides 64, so the stripes meet at the edges when the texture
            // repeats.
            const bool stripe = ((x + y) / 8) % 2 == 0;
            Vector4 c = base * (stripe ? shade : shade * 0.86f);
            // The multiplication above scaled the alpha along with the colour, so it is put back
            // to opaque.
            c.w = 1.f;
            tex->SetPixel(x, y, c);
        }
    tex->repeat = true;
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> MenuWidgets::Banner(const Vector4& base, int width, int height) {
    auto tex = std::make_shared<Texture>(width, height, "banner");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The outer six pixels on every side form the frame, which stays plain gold without
            // shade or stripes.
            const bool frame = x < 6 || y < 6 || x >= width - 6 || y >= height - 6;
            // Dividing by the height, not the last row's index, ends the shade just above 0.6 and
            // also holds for a banner one row high.
            const float shade = 1.1f - 0.5f * static_cast<float>(y) / static_cast<float>(height);
            const bool stripe = ((x + y) / 18) % 2 == 0;
            Vector4 c = frame ? kGold : base * (stripe ? shade : shade * 0.8f);
            c.w = 1.f;
            tex->SetPixel(x, y, c);
        }
    tex->MarkChanged();
    return tex;
}

// Adds the image with its default tap handling. Callers turn raycastTarget off on plates that are
// mere decoration, so that these do not block what lies under them.
Image& MenuWidgets::Plate(RectTransform& rect, const Vector4& color) {
    Sprite sprite(RoundedWhite());
    // Keeps 24 pixels at each edge and stretches the 16 left in the middle, so the rounded corners
    // look the same on a wide band and a small button.
    sprite.border = Vector4(24.f);
    auto& img = rect.gameObject().AddComponent<Image>();
    img.sprite(sprite);
    img.type = Image::Type::Sliced;
    img.color(color);
    return img;
}

Image& MenuWidgets::Picture(RectTransform& rect, std::shared_ptr<Texture> texture, const Vector4& color) {
    Image& img = UiKit::ImageOn(rect, std::move(texture), color);
    // Keeps round and square pictures undistorted in any box; a caller that wants the box filled
    // has to turn it off again.
    img.preserveAspect = true;
    return img;
}

Text& MenuWidgets::Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                         const std::string& content, int fontSize, TextAnchor alignment, const Vector4& color) {
    Text& text = UiKit::Label(parent, name, anchor, {0.5f, 0.5f}, position, size, content, fontSize, alignment, color);
    // The menu's texts shrink to fit their boxes rather than run over.
    text.resizeTextForBestFit = true;
    // Text may shrink to half its size but not below 10: a 48 label can go down to 24, and a 16
    // one stops at 10 rather than 8.
    text.resizeTextMinSize = std::max(10, fontSize / 2);
    text.resizeTextMaxSize = fontSize;
    return text;
}

Button& MenuWidgets::TextButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                                const Vector4& color, const std::string& caption, int fontSize,
                                std::function<void()> onClick) {
    RectTransform& rt = Box(parent, name, anchor, position, size);
    // A darker lip under the face reads as a pressable slab; children paint in order, so the
    // lip comes first and the face over it.
    RectTransform& lip = Box(rt.gameObject(), "Lip", {0.5f, 0.5f}, {0.f, -8.f}, size);
    // The lip has the button's size but sits 8 units lower, so a strip 8 high shows under the
    // face. It takes no taps, which leaves the face as the plate to press.
    Plate(lip, {color.x * 0.55f, color.y * 0.55f, color.z * 0.55f, 1.f}).raycastTarget = false;
    Image& face = Plate(Fill(rt.gameObject(), "Face"), color);
    auto& button = rt.gameObject().AddComponent<Button>();
    // The button's own rectangle has no image, so the face, a child, is named as the graphic that
    // shows its state.
    button.targetGraphic = &face;
    // The focus ring marks the keyboard focus; the face keeps its colour.
    button.selectedColor = kWhite;
    // The caption keeps 12 units free at each side and 6 above and below: on a 300 by 110 button
    // its box is 276 by 98.
    Label(rt.gameObject(), "Caption", {0.5f, 0.5f}, {0.f, 0.f}, {size.x - 24.f, size.y - 12.f}, caption, fontSize);
    // An empty handler is allowed and is not subscribed, so a caller can pass {} and attach its
    // own later.
    if (onClick) button.onClick.Subscribe(std::move(onClick));
    return button;
}

Button& MenuWidgets::IconButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, float size,
                                const Vector4& color, std::shared_ptr<Texture> icon, std::function<void()> onClick) {
    RectTransform& rt = Box(parent, name, anchor, position, {size, size});
    // The disc is drawn white and tinted by the image, so icon buttons of every colour share one
    // cached texture.
    Image& face = Picture(rt, Disc(kWhite), color);
    auto& button = rt.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    button.selectedColor = kWhite;
    // Without an icon the button is a plain disc. Otherwise the icon takes 55 percent of the size,
    // 66 units on a 120 button.
    if (icon) {
        RectTransform& iconRt = Box(rt.gameObject(), "Icon", {0.5f, 0.5f}, {0.f, 0.f}, {size * 0.55f, size * 0.55f});
        Picture(iconRt, std::move(icon)).raycastTarget = false;
    }
    if (onClick) button.onClick.Subscribe(std::move(onClick));
    return button;
}

GameObject& MenuWidgets::Dialog(GameObject& parent, const char* name, Vector2 size, const std::string& title,
                                GameObject** panelOut) {
    RectTransform& backdrop = Fill(parent, name);
    // This image keeps its tap handling on: that is what stops taps from reaching the widgets
    // behind the dialog.
    auto& dim = backdrop.gameObject().AddComponent<Image>();
    dim.sprite(Sprite(SpriteFactory::WhitePixel()));
    dim.color(kDim);
    RectTransform& panel = Box(backdrop.gameObject(), "Panel", {0.5f, 0.5f}, {0.f, 0.f}, size);
    Plate(panel, kPanel);
    // Centred 50 below the panel's top edge and 80 high, the band covers 10 to 90 from the top, so
    // a dialog's content should start lower than that.
    RectTransform& band = Box(panel.gameObject(), "TitleBand", {0.5f, 1.f}, {0.f, -50.f}, {size.x - 40.f, 80.f});
    Plate(band, kAccent).raycastTarget = false;
    Label(band.gameObject(), "Title", {0.5f, 0.5f}, {0.f, 0.f}, {size.x - 80.f, 70.f}, title, 48);
    // Content belongs on the panel, while the returned backdrop is the object to show or hide.
    if (panelOut) *panelOut = &panel.gameObject();
    // Dialogs start hidden, and callers can go on adding content to the panel before showing them.
    backdrop.gameObject().SetActive(false);
    return backdrop.gameObject();
}
