#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

// Building blocks of the game's interface: anchored widgets, plates, labels and buttons. The
// main menu's look (MenuWidgets) is built on these.
class UiKit {
public:
    static engine::RectTransform& Widget(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                         engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
    // A widget that fills its parent.
    static engine::RectTransform& Fill(engine::GameObject& parent, const std::string& name);
    static engine::Image& ImageOn(engine::RectTransform& rt, std::shared_ptr<engine::Texture> texture,
                                  engine::Vector4 color = engine::Vector4(1.f));
    // A rounded plate that keeps its corners at any size.
    static engine::Image& Plate(engine::RectTransform& rt, engine::Vector4 color, int radius = 20);
    static engine::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                               engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size,
                               const std::string& content, int fontSize,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               engine::Vector4 color = engine::Vector4(1.f));
    // A plate with a caption that runs `onClick`.
    static engine::Button& TextButton(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                                      engine::Vector4 color, std::function<void()> onClick, int fontSize = 44);
    // A round button with an icon.
    static engine::Button& IconButton(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                      engine::Vector2 position, float size, std::shared_ptr<engine::Texture> icon,
                                      engine::Vector4 color, std::function<void()> onClick);
    // A dimmed full-screen backdrop with a centred dialog plate; returns the plate.
    static engine::GameObject& Dialog(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                                      engine::Vector2 offset = {0.f, 0.f},
                                      engine::Vector4 color = {0.07f, 0.09f, 0.13f, 0.94f});

    static constexpr engine::Vector4 kGold{1.f, 0.78f, 0.2f, 1.f};
    static constexpr engine::Vector4 kGreen{0.2f, 0.68f, 0.3f, 1.f};
    static constexpr engine::Vector4 kRed{0.82f, 0.22f, 0.18f, 1.f};
    static constexpr engine::Vector4 kBlue{0.22f, 0.45f, 0.8f, 1.f};
    static constexpr engine::Vector4 kOrange{0.93f, 0.5f, 0.1f, 1.f};
};
