/*
 * Draws one level button and starts its level on a press. Enabling it sets the stars and border at
 * once, then a timed routine reads the progress again and either leaves the button locked or
 * uncovers it. Two figures are at work: the stored count of opened levels drives the border and
 * the padlock, while the current level decides whether the button may start anything.
 */
#include "menu/LevelButtonBase.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "menu/LevelCardStarsManager.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "presentation/SpriteAnimation.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"
#include "services/CustomAnalytics.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

int LevelButtonBase::UnlockedLevels() const {
    return PrefStore::Instance().GetInt(Constant::UnlockedLevelsKey(mode_), 1);
}

int LevelButtonBase::CurrentLevel() const { return Constant::CurrentLevelOf(mode_); }

void LevelButtonBase::SetInteractable(bool value) {
    if (Button* button = GetComponent<Button>()) button->interactable(value);
}

void LevelButtonBase::OnEnable() { Redraw(); }

void LevelButtonBase::Redraw() {
    stars = PrefStore::Instance().GetInt(Constant::StarsKey(mode_, level), 0);
    if (starsManager) starsManager->SetStars(stars);
    if (BorderImage) BorderImage->SetActive(level == UnlockedLevels());
    if (mode_ == GameMode::MudRace) CustomAnalytics::logDesignEvent("MudRace_Level_Selection_Screen");
    // Locked until the reveal says otherwise, so a press in the first second starts nothing.
    if (!IsOpen()) SetInteractable(false);
    StartRoutine(Reveal(), "LevelReveal");
}

// Repeats the reveal alone. The star count and the border stay as the last Redraw left them.
void LevelButtonBase::refreshLevel() { StartRoutine(Reveal(), "LevelReveal"); }

// With 3 levels unlocked and the current level at 3, levels 1 and 2 lose their padlock at once,
// level 3 starts its padlock animation after 1 s, and all three accept presses after 2.2 s. Level
// 4 stops at the first check and stays locked.
Routine LevelButtonBase::Reveal() {
    const int unlocked = UnlockedLevels();
    if (level < unlocked && locked) {
        locked->enabled(false);
        locked->gameObject().SetActive(false);
    }
    co_await WaitRealSeconds(kFirstRevealSeconds);
    // Read after the wait, so a level granted during that second is already taken into account.
    if (CurrentLevel() < level) {
        SetInteractable(false);
        co_return;
    }
    if (level >= UnlockedLevels() && locked) locked->enabled(true);
    co_await WaitRealSeconds(kSecondRevealSeconds);
    if (starsManager) starsManager->gameObject().SetActive(true);
    if (locked)
        if (GameObject* overlay = locked->gameObject().parent()) overlay->SetActive(false);
    SetInteractable(true);
}

void LevelButtonBase::OnPlayPressed() {
    // A locked level never starts, whatever the button's state says.
    if (!IsOpen()) {
        Log::Info("Level button: level " + std::to_string(level) + " of mode " + std::to_string(mode_) +
                  " is locked; not started");
        return;
    }
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    if (GoogleAdMobController::AdUtility) GoogleAdMobController::AdUtility->ShowInterstitialAd();
    // Stored before the menu is called, because neither call below passes the level on.
    Constant::Selected_Level = level;
    if (!menu) return;
    if (startsDirectly)
        menu->loadGameplayScene();
    else
        menu->activeCarSelection();
}
