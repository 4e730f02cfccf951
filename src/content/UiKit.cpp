/*
 * Builds interface pieces in code, as children of a given object. Widget and Fill make the
 * rectangles; ImageOn, Plate and Label put content on them; buttons and dialogs are put together
 * from these. Plates and round buttons take their textures from SpriteCache, so pieces with the
 * same look share one texture.
 */
#include "content/UiKit.h"

#include "content/SpriteCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

RectTransform& UiKit::Widget(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                             Vector2 position, Vector2 size) {
    GameObject& go = parent.CreateChild(name);
    auto& rt = go.AddComponent<RectTransform>();
    // Both anchors are the same point, so the widget keeps its own size and does not stretch with
    // the parent.
    rt.SetAnchors(anchor, anchor);
    rt.pivot(pivot);
    rt.anchoredPosition(position);
    rt.sizeDelta(size);
    return rt;
}

RectTransform& UiKit::Fill(GameObject& parent, const std::string& name) {
    auto& rt = parent.CreateChild(name).AddComponent<RectTransform>();
    rt.Stretch();
    return rt;
}

Image& UiKit::ImageOn(RectTransform& rt, std::shared_ptr<Texture> texture, Vector4 color) {
    auto& img = rt.gameObject().AddComponent<Image>();
    img.sprite(Sprite(std::move(texture)));
    img.color(color);
    return img;
}

Image& UiKit::Plate(RectTransform& rt, Vector4 color, int radius) {
    // The key names colour and radius because both are drawn into the pixels. A further drawing
    // parameter would have to join the key, or different plates would share one texture.
    Sprite sprite(SpriteCache::Get("plate." + SpriteCache::Key(color) + "." + std::to_string(radius),
                                   [&] { return SpriteFactory::RoundedRect(64, 64, radius, color); }));
    // The border covers the rounded corner plus 2 pixels, so slicing stretches just the straight
    // middle. A radius of 26 gives borders of 28 and leaves 8 of the 64 pixels; the radius must
    // stay below 30 for a middle to remain.
    sprite.border = Vector4(static_cast<float>(radius) + 2.f);
    auto& img = rt.gameObject().AddComponent<Image>();
    img.sprite(sprite);
    img.type = Image::Type::Sliced;
    return img;
}

Text& UiKit::Label(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 position,
                   Vector2 size, const std::string& content, int fontSize, TextAnchor alignment, Vector4 color) {
    RectTransform& rt = Widget(parent, name, anchor, pivot, position, size);
    auto& text = rt.gameObject().AddComponent<Text>();
    text.text(content);
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color(color);
    // Text lets touches through, so a caption does not catch the press meant for its button.
    text.raycastTarget = false;
    return text;
}

Button& UiKit::TextButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                          const std::string& caption, Vector4 color, std::function<void()> onClick, int fontSize) {
    RectTransform& rt = Widget(parent, name, anchor, {0.5f, 0.5f}, position, size);
    Plate(rt, color, 26);
    auto& button = rt.gameObject().AddComponent<Button>();
    Label(rt.gameObject(), "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size, caption, fontSize);
    // An empty callback is not subscribed, because calling an empty std::function throws.
    if (onClick) button.onClick.Subscribe(std::move(onClick));
    return button;
}

Button& UiKit::IconButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, float size,
                          std::shared_ptr<Texture> icon, Vector4 color, std::function<void()> onClick) {
    RectTransform& rt = Widget(parent, name, anchor, {0.5f, 0.5f}, position, {size, size});
    // The size is not part of the key: the circle is drawn at 128 pixels and scaled to the widget.
    ImageOn(rt, SpriteCache::Get("round." + SpriteCache::Key(color),
                                 [&] { return SpriteFactory::RoundButton(128, color); }));
    auto& button = rt.gameObject().AddComponent<Button>();
    // Without an icon the button stays a plain disc.
    if (icon) {
        RectTransform& iconRt =
            Widget(rt.gameObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {size * 0.55f, size * 0.55f});
        ImageOn(iconRt, std::move(icon)).raycastTarget = false;
    }
    if (onClick) button.onClick.Subscribe(std::move(onClick));
    return button;
}

// Returns the plate, to which the content is added, not the backdrop. To close the dialog, take
// away the plate's parent: hiding the plate alone leaves the dark backdrop catching touches.
GameObject& UiKit::Dialog(GameObject& parent, const std::string& name, Vector2 size, Vector2 offset, Vector4 color) {
    RectTransform& backdrop = Fill(parent, name);
    // The backdrop takes the touches meant for what lies under the dialog.
    ImageOn(backdrop, SpriteFactory::WhitePixel(), {0.f, 0.f, 0.f, 0.55f});
    RectTransform& plate = Widget(backdrop.gameObject(), "Plate", {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    Plate(plate, color, 28);
    return plate.gameObject();
}
