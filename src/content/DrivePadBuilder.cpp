/*
 * Builds one round driving pad, with its picture, Button and DriveButton on the same object and
 * any icon or caption as children.
 */
#include "content/DrivePadBuilder.h"

#include <string>

#include "content/DriveButton.h"
#include "content/SpriteCache.h"
#include "content/UiKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

DriveButton& DrivePadBuilder::Make(GameObject& parent, DrivingControls& controls, DrivingControls::Button which,
                                   const char* name, Vector2 anchor, Vector2 position, float size, Vector4 color,
                                   std::shared_ptr<Texture> icon, const char* caption) {
    RectTransform& rt = UiKit::Widget(parent, name, anchor, {0.5f, 0.5f}, position, {size, size});
    // The cache key holds the name but not the colour, so pads of different colours need different
    // names.
    UiKit::ImageOn(
        rt, SpriteCache::Get("pad." + std::string(name), [&] { return SpriteFactory::RoundButton(128, color); }));
    rt.gameObject().AddComponent<Button>();
    auto& drive = rt.gameObject().AddComponent<DriveButton>(controls, which);
    if (icon) {
        RectTransform& iconRt =
            UiKit::Widget(rt.gameObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {size * 0.5f, size * 0.5f});
        UiKit::ImageOn(iconRt, std::move(icon)).raycastTarget = false;
    }
    // Icon and caption share the pad's centre and would overlap, so pass one and leave the other
    // null. The font is a fifth of the pad's size: 200 gives 40.
    if (caption)
        UiKit::Label(rt.gameObject(), "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {size, size * 0.5f}, caption,
                     static_cast<int>(size * 0.2f));
    return drive;
}
