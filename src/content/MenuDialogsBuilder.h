#pragma once

namespace engine {
class GameObject;
}
class MainMenuScript;
struct MenuData;

namespace content {

struct MenuBuilt;

// The main menu's top dialogs: exit, the time-unlocked mode notice and the consent dialog
// (which opens the daily reward once answered).
void BuildExitAndUnlockDialogs(MainMenuScript& menu, const MenuData& data, engine::GameObject& canvas,
                               MenuBuilt& built);
engine::GameObject& BuildConsent(const MenuData& data, engine::GameObject& canvas, engine::GameObject& dailyReward);

}  // namespace content
