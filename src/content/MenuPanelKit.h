#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "progress/Constant.h"

namespace engine {
class Button;
class Texture;
}  // namespace engine
namespace Kestrel {
class DayUnlock;
}
class MainMenuScript;

namespace content {

// What the main menu's panel builders hand each other while the screen is put together.
// What the builders hand each other while the screen is put together.
struct MenuBuilt {
    engine::Handle<engine::GameObject> play;
    engine::Handle<engine::GameObject> firstMode;
    engine::Handle<engine::GameObject> stayButton;
    engine::Handle<engine::GameObject> unlockDialog;
    engine::Handle<engine::Button> rateButton;
    std::vector<engine::Handle<Kestrel::DayUnlock>> timeLocks;
};

// The padlock pictures are the costliest to draw and appear on seventy locks: drawn once.
std::shared_ptr<engine::Texture> MenuPadlockClosed();
std::shared_ptr<engine::Texture> MenuPadlockOpen();

// Every handler reaches the controller through a handle, so a press after the screen is
// gone does nothing.
std::function<void()> MenuCall(MainMenuScript& menu, void (MainMenuScript::*handler)());

// How far headers sit from the top: below the strip the standard banner takes where one is
// drawn, nearer the edge where none is.
float MenuHeaderDrop();

// Each mode's colour, on its card and its level grid.
inline const engine::Vector4 kModeColors[Constant::kModeCount] = {
    {0.86f, 0.33f, 0.12f, 1.f}, {0.45f, 0.22f, 0.70f, 1.f}, {0.78f, 0.14f, 0.18f, 1.f},
    {0.12f, 0.52f, 0.82f, 1.f}, {0.50f, 0.34f, 0.16f, 1.f}, {0.14f, 0.62f, 0.36f, 1.f},
};

}  // namespace content
