#pragma once

#include "platform/core/Handle.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine
class MainMenuScript;

namespace content {

// What the main menu hands the bonus builder: where the daily and hourly bonus dialogs and
// their buttons go, and the widgets of the menu they write to.
struct BonusSlots {
    engine::Handle<MainMenuScript> menu;
    // Full-screen dialog layer above the title screen (a root canvas of its own).
    engine::Handle<engine::GameObject> dialogLayer;
    engine::Handle<engine::Canvas> dialogCanvas;
    // The daily-reward object the consent dialog activates once the ads are initialised;
    // inactive until then. Build the daily bonus under it.
    engine::Handle<engine::GameObject> DailyReward;
    // The hourly bonus dialog (inactive; `MainMenuScript::GiveHourlyBonus` shows it).
    engine::Handle<engine::GameObject> hourlyBonusDialog;
    // The title screen's hourly bonus button: its face image and countdown text are made by
    // the menu; the bonus writes to them (the menu's fields of the same names point here too).
    engine::Handle<engine::GameObject> hourlyBonusButton;
    engine::Handle<engine::Image> hourlyBonusImageComponent;
    engine::Handle<engine::Text> hourlyBonusTimer;
    // Parent of the daily bonus button on the title screen, if the bonus wants one.
    engine::Handle<engine::GameObject> dailyBonusButtonParent;
    // The title screen's interface and balance texts, and the menu's camera.
    engine::Handle<engine::GameObject> menuCanvas;
    engine::Handle<engine::Canvas> menuRootCanvas;
    engine::Handle<engine::Text> CoinsText;
    engine::Handle<engine::Text> PlayerCoinsMainmenu;
    engine::Handle<engine::Camera> menuCamera;
};

// Builds the daily and hourly bonus dialogs into the slots. The menu calls it once while
// building its scene, after the garage.
void BuildBonusDialogs(const BonusSlots& slots);

}  // namespace content
