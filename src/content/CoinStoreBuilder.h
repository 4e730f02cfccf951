#pragma once

namespace engine {
class GameObject;
}
class MainMenuScript;

namespace content {

// The main menu's coins panel: the balance, the rewarded top-up and its shower of coins.
void BuildCoinStore(MainMenuScript& menu, engine::GameObject& canvas);

}  // namespace content
