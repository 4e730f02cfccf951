/*
 * Opens the menu's locked modes and grants the next level a video has earned. Modes already
 * recorded as open are unlocked straight away, while a mode whose level total has reached its
 * threshold first goes through a timed sequence that ends by storing its flags; both ways use
 * OpenModeButton. A granted level is stored first, then the live count is raised, and last the
 * video buttons and the mode's grid are refreshed.
 */
#include "menu/MenuModeLocks.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "data/LevelFile.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuActions.h"
#include "menu/levelContainer.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "presentation/SpriteAnimation.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

void Show(const Handle<GameObject>& go, bool active) { MenuActions::Show(go, active); }

}  // namespace

void MenuModeLocks::OpenStoredModes(MainMenuScript& menu) {
    if (Store().GetInt(Constant::MudRaceUnlocked, 0) == 1) OpenModeButton(menu.mudRaceLocked);
    // The progress unlock of free style sets this same flag, so that route opens the button behind
    // this second overlay too.
    if (Store().GetInt(Constant::FreeStyleUnlocked, 0) == 1) OpenModeButton(menu.FreeStyleLockedButton);
}

void MenuModeLocks::CheckProgressUnlocks(MainMenuScript& menu) {
    const int level = Store().GetInt(Constant::level, 1);
    const int deadly = Constant::getDeadlyUnlockedLevels();
    const int deathRace = Constant::getDeathRaceUnlockedLevels();
    const int stuntRace = Constant::getStuntRaceUnlockedLevels();
    // The summed counts must reach the last argument: level 4 with deathRace 2 gives 6, enough
    // here, while 3 with 2 stays locked. Mud race levels count towards none of the three sums.
    CheckModeUnlock(menu, menu.deathraceLocked, Constant::DeathRaceModeUnlockingVisible, Constant::DeathRaceUnlocked,
                    level + deathRace, 6);
    CheckModeUnlock(menu, menu.stuntraceLocked, Constant::StuntRaceModeUnlockingVisible, Constant::StuntRaceUnlocked,
                    level + deadly + deathRace, 9);
    CheckModeUnlock(menu, menu.FreeStyleLocked, Constant::FreeStyleModeUnlockingVisible, Constant::FreeStyleUnlocked,
                    level + deadly + stuntRace + deathRace, 12);
}

void MenuModeLocks::OpenModeButton(const Handle<GameObject>& overlay) {
    if (!overlay) return;
    // The mode's button is looked for on the overlay's parent; an overlay without a parent is
    // merely hidden.
    GameObject* parent = overlay->parent();
    if (parent)
        if (Button* button = parent->GetComponent<Button>()) button->interactable(true);
    overlay->SetActive(false);
    // A mode with two locks (progress and time) opens on whichever opens first.
    if (parent)
        for (const auto& sibling : parent->children())
            if (sibling->CompareTag(MainMenuScript::kModeLockTag)) sibling->SetActive(false);
}

void MenuModeLocks::CheckModeUnlock(MainMenuScript& menu, const Handle<GameObject>& overlay,
                                    const std::string& visibleKey, const std::string& unlockedKey, int sum,
                                    int threshold) {
    // A set visible flag means the sequence has already played, so the button opens without it.
    if (Store().GetInt(visibleKey, 0) != 0) {
        OpenModeButton(overlay);
        return;
    }
    if (sum < threshold) return;
    menu.StartRoutine(UnlockSequence(overlay, unlockedKey, visibleKey), "UnlockSequence");
    // A mode stored as unlocked whose sequence has not yet finished loses its overlay now, not
    // three seconds later.
    if (Store().GetInt(unlockedKey, 0) == 1) Show(overlay, false);
}

// Handle and keys are taken by value because the routine runs on after its caller has returned;
// the overlay is tested again after the first wait.
Routine MenuModeLocks::UnlockSequence(Handle<GameObject> overlay, std::string unlockedKey, std::string visibleKey) {
    co_await WaitRealSeconds(2.f);
    if (overlay && overlay->transform().childCount() > 0)
        if (auto* padlock = overlay->transform().GetChild(0)->gameObject().GetComponent<SpriteAnimation>())
            padlock->enabled(true);
    co_await WaitRealSeconds(1.f);
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->UnlockedSound();
    OpenModeButton(overlay);
    // The visible flag is written only here at the end, so a sequence cut short leaves it unset
    // and plays again at the next check.
    engine::PrefStore::Instance().Transaction([&] {
        Store().SetInt(unlockedKey, 1);
        Store().SetInt(visibleKey, 1);
    });
}

void MenuModeLocks::ShowToast(MainMenuScript& menu, const Handle<GameObject>& toast, const char* name) {
    menu.StartRoutine(ShowMessage(toast), name);
}

Routine MenuModeLocks::ShowMessage(Handle<GameObject> message) {
    Show(message, true);
    co_await WaitSeconds(3.f);
    Show(message, false);
}

void MenuModeLocks::GrantNextLevel(MainMenuScript& menu, int mode) {
    if (!Constant::IsValidMode(mode)) return;
    int& current = Constant::CurrentLevelOf(mode);
    // Checked again although WatchVideoForNextLevel did so before the video, as the count may have
    // risen since.
    if (current >= LevelFile::kLevelsPerMode) {
        Log::Info("MainMenuScript: every level of mode " + std::to_string(mode) + " is open; nothing granted");
        return;
    }
    engine::PrefStore::Instance().Transaction([&] {
        switch (mode) {
            // Stores an absolute number, so current must not be raised before this: from 4 it
            // stores 5.
            case GameMode::Derby: Store().SetInt(Constant::level, current + 1); break;
            case GameMode::Deadly: Constant::setDeadlyUnlockedLevels(1); break;
            case GameMode::DeathRace: Constant::setDeathRaceUnlockedLevels(1); break;
            case GameMode::StuntRace: Constant::setStuntRaceUnlockedLevels(1); break;
            case GameMode::MudRace: Constant::setMudRaceUnlockedLevels(1); break;
            default: Constant::setFreeStyleUnlockedLevels(1); break;
        }
    });
    // current refers to the live count, and ShowWatchVideoButtons reads that count, so it has to
    // be raised before the refresh below.
    ++current;
    if (mode == GameMode::Derby && current >= LevelFile::kLevelsPerMode) Show(menu.UnlockLevelWatchVideoButton, false);
    ShowWatchVideoButtons(menu);
    const auto& episodes = menu.episodes;
    // episodes is indexed by mode; a mode without an entry there keeps its granted level, with
    // nothing to redraw.
    if (static_cast<std::size_t>(mode) < episodes.size() && episodes[static_cast<std::size_t>(mode)])
        if (auto* grid = episodes[static_cast<std::size_t>(mode)]->GetComponentInChildren<levelContainer>(true))
            grid->Redraw();
}

// Sets each button both ways, so it can be called at any time; episodes without a child of that
// name are skipped.
void MenuModeLocks::ShowWatchVideoButtons(MainMenuScript& menu) {
    // A grid whose last level is open has no next level to watch a video for.
    for (std::size_t mode = 0; mode < menu.episodes.size(); ++mode)
        if (GameObject* episode = menu.episodes[mode].get())
            if (Transform* button = episode->transform().Find("WatchVideoNextLevel"))
                button->gameObject().SetActive(Constant::CurrentLevelOf(static_cast<int>(mode)) <
                                               LevelFile::kLevelsPerMode);
}
