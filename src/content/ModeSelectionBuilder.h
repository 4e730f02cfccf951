#pragma once

namespace engine {
class GameObject;
}
class MainMenuScript;
struct MenuData;

namespace content {

struct MenuBuilt;

// The main menu's mode selection: a card per mode with its locks, and the locked modes'
// toasts.
void BuildModeSelection(MainMenuScript& menu, const MenuData& data, engine::GameObject& panel, MenuBuilt& built);

}  // namespace content
