#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

// The small moves every part of the main menu makes: a click sound, an interstitial, an
// analytics event, a panel shown or hidden.
class MenuActions {
public:
    static void Click();
    static void Interstitial();
    static void LogEvent(const char* name);
    static void Show(const engine::Handle<engine::GameObject>& go, bool active);
    // Whether the panel is there and shown.
    static bool Up(const engine::Handle<engine::GameObject>& go);
};
