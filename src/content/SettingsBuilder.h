#pragma once

namespace engine {
class GameObject;
}
class MainMenuScript;
struct MenuData;

namespace content {

struct MenuBuilt;

// The main menu's settings dialog (sound and music switches) and the rating dialog.
void BuildSettingsAndRating(MainMenuScript& menu, const MenuData& data, engine::GameObject& canvas,
                            const MenuBuilt& built);

}  // namespace content
