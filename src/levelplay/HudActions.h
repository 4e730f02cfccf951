#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class GamePlayHud;

// The small moves every part of the run's HUD makes: a click sound, an analytics event, an
// object shown or hidden, the radar, and leaving the screen through the loading screen.
class HudActions {
public:
    static void Click();
    static void SendEvent(const std::string& event);
    static void Show(const engine::Handle<engine::GameObject>& go, bool active);
    // The player's radar and the HUD's radar object together.
    static void ShowRadar(const GamePlayHud& hud, bool show);
    // Goes to `scene` (or back to the current one when empty) through the loading screen.
    static void LeaveTo(const std::string& scene);
};
