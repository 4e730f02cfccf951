#pragma once

namespace engine {
class GameObject;
}
class MainMenuScript;
struct MenuData;

namespace content {

// The main menu's level grids: one scrolling grid of level cards per mode, each with its
// watch-a-video button, and the back button to the modes.
void BuildLevelSelection(MainMenuScript& menu, const MenuData& data, engine::GameObject& panel, bool startsDirectly);

}  // namespace content
