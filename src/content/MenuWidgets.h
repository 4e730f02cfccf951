#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteFactory.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Texture;
}  // namespace engine
class MenuNavigation;

// The main menu's look on the game's widget kit (UiKit, which makes every rectangle, picture
// and label): tinted rounded plates, slab buttons, best-fit labels and the menu's pictures,
// on a canvas that keeps 1080 units of height on any screen.
class MenuWidgets {
public:
    static constexpr float kReferenceHeight = 1080.f;

    // Palette.
    static constexpr engine::Vector4 kInk{0.06f, 0.08f, 0.13f, 1.f};
    static constexpr engine::Vector4 kPanel{0.10f, 0.13f, 0.21f, 0.96f};
    static constexpr engine::Vector4 kPanelLight{0.17f, 0.22f, 0.34f, 1.f};
    static constexpr engine::Vector4 kAccent{0.98f, 0.52f, 0.10f, 1.f};
    static constexpr engine::Vector4 kGold{1.f, 0.80f, 0.16f, 1.f};
    static constexpr engine::Vector4 kGreen{0.22f, 0.70f, 0.32f, 1.f};
    static constexpr engine::Vector4 kRed{0.82f, 0.22f, 0.18f, 1.f};
    static constexpr engine::Vector4 kWhite{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Vector4 kDim{0.f, 0.f, 0.f, 0.62f};

    static engine::GameObject& RootCanvas(const char* name, int sortingOrder, bool active = true);
    // A child rectangle anchored at one point of its parent, centred on `position`.
    static engine::RectTransform& Box(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size,
                                      engine::Vector2 pivot = {0.5f, 0.5f});
    // A child covering its parent.
    static engine::RectTransform& Fill(engine::GameObject& parent, const char* name);
    static engine::Image& Plate(engine::RectTransform& rect, const engine::Vector4& color);
    static engine::Image& Picture(engine::RectTransform& rect, std::shared_ptr<engine::Texture> texture,
                                  const engine::Vector4& color = kWhite);
    static engine::Text& Label(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, const std::string& text, int fontSize,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               const engine::Vector4& color = kWhite);
    // A plate button with a caption.
    static engine::Button& TextButton(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size, const engine::Vector4& color,
                                      const std::string& caption, int fontSize, std::function<void()> onClick);
    // A round button with an icon.
    static engine::Button& IconButton(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                                      engine::Vector2 position, float size, const engine::Vector4& color,
                                      std::shared_ptr<engine::Texture> icon, std::function<void()> onClick);
    // A canvas over all others with the keyboard and gamepad focus (arrows, Enter) and its
    // ring; the caller fills in the navigation's scopes.
    static MenuNavigation& FocusLayer(int sortingOrder);
    // A full-screen dim backdrop that swallows taps, with a centred panel on it.
    static engine::GameObject& Dialog(engine::GameObject& parent, const char* name, engine::Vector2 size,
                                      const std::string& title, engine::GameObject** panelOut = nullptr);

    // The pictures the menu uses, each drawn once per run.
    static std::shared_ptr<engine::Texture> CoinPicture(int size);
    static std::shared_ptr<engine::Texture> Disc(const engine::Vector4& color);
    static std::shared_ptr<engine::Texture> IconPicture(SpriteFactory::Icon icon);
    static std::shared_ptr<engine::Texture> StarPicture(int size, bool filled,
                                                        const engine::Vector4& color = {1.f, 0.82f, 0.1f, 1.f});
    static std::shared_ptr<engine::Texture> BackArrow();
    static std::shared_ptr<engine::Texture> FocusRingPicture();
    // Shared textures, made once per run.
    static std::shared_ptr<engine::Texture> RoundedWhite();
    static std::shared_ptr<engine::Texture> Gradient(const engine::Vector4& top, const engine::Vector4& bottom);
    static std::shared_ptr<engine::Texture> Stripes(const engine::Vector4& base);
    // A promotion banner's picture: a framed, striped plate of the given size.
    static std::shared_ptr<engine::Texture> Banner(const engine::Vector4& base, int width, int height);
};
