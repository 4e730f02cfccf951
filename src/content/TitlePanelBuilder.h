#pragma once

namespace engine {
class GameObject;
}
class MainMenuScript;
struct MenuData;

namespace content {

struct MenuBuilt;

// The main menu's title screen: the title, the balance with its "+", the hourly bonus
// button, PLAY and GARAGE, the small round actions and the cross-promotion banner.
void BuildTitlePanel(MainMenuScript& menu, const MenuData& data, engine::GameObject& canvas, MenuBuilt& built);

}  // namespace content
