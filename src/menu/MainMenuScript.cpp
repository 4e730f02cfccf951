/*
 * Runs the main menu by switching its panels on and off: title, mode selection, level grids,
 * garage and dialogs. Awake brings the run state in line with stored progress, and Start brings up
 * the sound, the balance and the mode locks. Choosing a mode records Constant::modeID and shows
 * its grid, and loadGameplayScene later turns that number into the screen to open. Settings, coins
 * and mode locks are passed to helpers that work on this object. The back key undoes one step at a
 * time and ends at the quit dialog.
 */
#include "menu/MainMenuScript.h"

#include <string>

#include "audio/ClipLibrary.h"
#include "audio/SoundManager_Script.h"
#include "data/LevelFile.h"
#include "menu/MenuActions.h"
#include "menu/MenuModeLocks.h"
#include "menu/MenuSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"
#include "services/AdmobBigBannerAd.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

void Click() { MenuActions::Click(); }
void Interstitial() { MenuActions::Interstitial(); }
void LogEvent(const char* name) { MenuActions::LogEvent(name); }
void Show(const Handle<GameObject>& go, bool active) { MenuActions::Show(go, active); }
bool Up(const Handle<GameObject>& go) { return MenuActions::Up(go); }

}  // namespace

// ---------------------------------------------------------------------------- lifecycle

void MainMenuScript::Awake() {
    instance = this;
    Constant::isFreeStyleMode = false;
    // A run may have ended paused or slowed down, and the menu must not inherit that time scale.
    Time::timeScale(1.f);
    // These five modes take their current level from the stored unlocks here.
    // Constant::currentLevel, which has no mode in its name, follows in Start.
    Constant::currentLevelDeadly = Constant::getDeadlyUnlockedLevels();
    Constant::currentLevelDeathRace = Constant::getDeathRaceUnlockedLevels();
    Constant::currentLevelStuntRace = Constant::getStuntRaceUnlockedLevels();
    Constant::currentLevelMudRace = Constant::getMudRaceUnlockedLevels();
    Constant::currentLevelFreeStyle = Constant::getFreeStyleUnlockedLevels();
    // The death race opens on progress alone: its opening key is always set (see the checks).
    Store().SetInt(Constant::DeathRaceUnlocked, 1);
}

void MainMenuScript::OnEnable() {
    // Enabling twice in a row must not subscribe twice: each reward would arrive two times, and
    // only the newer subscription could still be removed.
    if (subscribed_) return;
    rewardSubscription_ =
        GoogleAdMobController::onRewardComplete.Subscribe([this](int request) { RewardedVideoComplete(request); });
    cancelSubscription_ = GoogleAdMobController::onRewardCancelled.Subscribe(
        [this](int request) { coins_.RewardedVideoCancelled(request); });
    subscribed_ = true;
}

// The subscribed lambdas hold a bare pointer to this object, so both must be removed before it
// goes away. A later enable subscribes again.
void MainMenuScript::OnDisable() {
    if (!subscribed_) return;
    GoogleAdMobController::onRewardComplete.Unsubscribe(rewardSubscription_);
    GoogleAdMobController::onRewardCancelled.Unsubscribe(cancelSubscription_);
    subscribed_ = false;
}

void MainMenuScript::OnDestroy() {
    // Another menu may have registered itself by now, and its entry must survive the end of this
    // one.
    if (instance.get() == this) instance.Reset();
}

void MainMenuScript::PlayMenuSound() {
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        if (AudioListener* listener = sound->GetListener()) listener->enabled(true);
        sound->playMusic_Sound(sound->mmSound, 1.f);
    }
    if (AudioSource* crowd = crowdSound ? crowdSound->GetComponent<AudioSource>() : nullptr) {
        // A clip already set on the source is kept. The library's crowd clip only fills an empty
        // one.
        if (!crowd->clip()) crowd->clip(ClipLibrary::Get(ClipLibrary::kCrowd));
        // The crowd is ambience: the sound switch silences it with the effects.
        if (!Constant::GetSoundStatus()) crowd->Play();
    }
}

Routine MainMenuScript::MenuSoundWhenReady() {
    // The wait also ends when there is no sound manager, so the routine cannot hang on a missing
    // one. The instance is looked up on each test instead of being held across frames, where it
    // could go stale.
    co_await WaitUntil([] {
        const SoundManager_Script* sound = SoundManager_Script::_instance.get();
        return !sound || sound->clipsReady();
    });
    PlayMenuSound();
}

void MainMenuScript::Start() {
    Show(crowdSound, true);
    // The clips may still be in synthesis on the first visit: the music starts when they are.
    const SoundManager_Script* sound = SoundManager_Script::_instance.get();
    if (!sound || sound->clipsReady())
        PlayMenuSound();
    else
        StartRoutine(MenuSoundWhenReady(), "MenuSound");
    LogEvent("MainMenu");
    // With Isnext set the menu goes straight on to the mode selection, as if Play had been
    // pressed. Play then leaves out its interstitial.
    if (Constant::Isnext) Play();
    // Written at every start, so the key of car 0 is set even when the store is empty.
    Store().SetInt(Constant::CarLockKey(0), 1);
    const int storedLevel = Store().GetInt(Constant::level, 0);
    // A missing value reads as 0, and 0 or 1 leaves the current level as it is. A stored 5 makes
    // it 5.
    if (storedLevel >= 2) Constant::currentLevel = storedLevel;
    // At the last level of the mode there is no further one for a video to unlock.
    if (Constant::currentLevel >= LevelFile::kLevelsPerMode) Show(UnlockLevelWatchVideoButton, false);
    MenuCoinStore::ShowBalance(CoinsText);
    MenuModeLocks::OpenStoredModes(*this);
}

void MainMenuScript::Update() {
    if (Input::backPressed()) OnBackKey();
}

// ---------------------------------------------------------------------------- panels

void MainMenuScript::Play() {
    LogEvent("PlayBTN");
    if (!Constant::Isnext) Interstitial();
    Click();
    Show(ModeSelection, true);
    Show(menuCanvas, false);
    MenuModeLocks::CheckProgressUnlocks(*this);
}

// The shared path of the six mode buttons. The number serves twice: as Constant::modeID, which
// loadGameplayScene reads later, and as the index of the mode's grid in episodes. The order of
// that list must therefore follow the mode numbers.
void MainMenuScript::OpenMode(int mode, const char* eventName) {
    Click();
    Constant::modeID = mode;
    LevelSelectionManager(mode);
    Show(levelSelection, true);
    Show(ModeSelection, false);
    LogEvent(eventName);
    Interstitial();
}

void MainMenuScript::SingleMode() { OpenMode(GameMode::Derby, "DerbyMode_Select"); }
void MainMenuScript::DeadlyMode() { OpenMode(GameMode::Deadly, "DeadlyMode_Select"); }
void MainMenuScript::DeathRaceMode() { OpenMode(GameMode::DeathRace, "DeathRaceMode_Select"); }
void MainMenuScript::StuntRaceMode() { OpenMode(GameMode::StuntRace, "StuntRaceMode_Select"); }
void MainMenuScript::MudRaceMode() { OpenMode(GameMode::MudRace, "MudRaceMode_Select"); }
void MainMenuScript::FreeStyleMode() { OpenMode(GameMode::FreeStyle, "FreeStyleMode_Select"); }

void MainMenuScript::MultiMode() {
    Click();
    LogEvent("Multiplayer_Select");
    Interstitial();
}

// Shows the grid at this index and hides the others. An index equal to episodes.size() matches
// none, so it hides them all, which is how activeCarSelection and BackToModes use it.
void MainMenuScript::LevelSelectionManager(int index) {
    for (std::size_t i = 0; i < episodes.size(); ++i) Show(episodes[i], static_cast<int>(i) == index);
    MenuModeLocks::ShowWatchVideoButtons(*this);
}

void MainMenuScript::ShowLevelSelection() {
    Show(levelSelection, true);
    LevelSelectionManager(0);
    if (GoogleAdMobController::AdUtility) GoogleAdMobController::AdUtility->DestroyBannerAd();
    Click();
}

void MainMenuScript::OnEpisode1Click() {
    Click();
    Show(levelSelection, false);
}
void MainMenuScript::OnEpisode2Click() { OnEpisode1Click(); }
void MainMenuScript::OnEpisode3Click() { OnEpisode1Click(); }

// The step from a level button to the garage. LevelButtonBase has stored the chosen level by then,
// so only panels change here.
void MainMenuScript::activeCarSelection() {
    Show(CarSelectionStuff, true);
    Show(carSelectionCanvas, true);
    Show(Garage, true);
    Show(garage_cheppy, true);
    Show(mmStuff, false);
    Show(menuCanvas, false);
    Show(levelSelection, false);
    LevelSelectionManager(static_cast<int>(episodes.size()));
}

void MainMenuScript::LoadVehicleSelection() {
    Show(VehicleSelection, true);
    Show(mmStuff, false);
    Show(menuCanvas, false);
}

void MainMenuScript::UnLoadVehicleSelection() {
    Click();
    Show(mainBackground, true);
    Show(mmStuff, true);
    Show(menuCanvas, true);
    Show(carSelectionCanvas, false);
    Show(Garage, false);
    Show(VehicleSelection, false);
}
void MainMenuScript::BackFromGarage() { UnLoadVehicleSelection(); }

// Leaves the garage for the mode selection. mmStuff and menuCanvas are not touched here;
// BackToMainMenu turns them on again.
void MainMenuScript::BackToModeSelection() {
    Show(ModeSelection, true);
    Show(CarSelectionStuff, false);
    Show(carSelectionCanvas, false);
    Show(Garage, false);
    Show(garage_cheppy, false);
}

void MainMenuScript::BackToMainMenu() {
    Show(mmStuff, true);
    Show(menuCanvas, true);
    Show(ModeSelection, false);
    Show(garage_cheppy, false);
}

void MainMenuScript::OnBackPressed() {
    Click();
    // Once this is cleared, the next Play shows its interstitial again.
    Constant::Isnext = false;
}

// The level grid's back button: back to the mode selection.
void MainMenuScript::BackToModes() {
    Click();
    Show(levelSelection, false);
    LevelSelectionManager(static_cast<int>(episodes.size()));
    Show(ModeSelection, true);
}

// ---------------------------------------------------------------------------- settings, rating, links

void MainMenuScript::OnSettingPressed() { MenuSettings::OnSettingPressed(*this); }
void MainMenuScript::OnSoundPressed() { MenuSettings::OnSoundPressed(*this); }
void MainMenuScript::OnMusicPressed() { MenuSettings::OnMusicPressed(*this); }
void MainMenuScript::OnSettingUpPressed() { MenuSettings::OnSettingUpPressed(*this); }
void MainMenuScript::OnSettingDownPressed() { MenuSettings::OnSettingDownPressed(*this); }
void MainMenuScript::OnSettingBackPressed() { MenuSettings::OnSettingBackPressed(*this); }
void MainMenuScript::RateUsPressed() { MenuSettings::RateUsPressed(*this); }
void MainMenuScript::OnRateUSButtonPressed() { MenuSettings::OnRateUSButtonPressed(*this); }
void MainMenuScript::RateUs() { MenuSettings::RateUs(*this); }
void MainMenuScript::RateUsLater() { MenuSettings::RateUsLater(*this); }
void MainMenuScript::CloseRateDialog() { MenuSettings::CloseRateDialog(*this); }
void MainMenuScript::MoregamesPressed() { MenuSettings::MoregamesPressed(*this); }
void MainMenuScript::FBPressed() { MenuSettings::FBPressed(*this); }

// ---------------------------------------------------------------------------- coins

void MainMenuScript::ShowStore(bool flag) { coins_.ShowStore(*this, flag); }
void MainMenuScript::showRewardedVideo() { coins_.ShowRewardedVideo(); }
void MainMenuScript::WatchVideoForNextLevel(int mode) { coins_.WatchVideoForNextLevel(mode); }
void MainMenuScript::RewardedVideoComplete(int request) { coins_.RewardedVideoComplete(*this, request); }
void MainMenuScript::GiveHourlyBonus() { coins_.GiveHourlyBonus(*this); }

// ---------------------------------------------------------------------------- leaving

void MainMenuScript::application_quit() { DeviceActions::Quit(); }

void MainMenuScript::CancelExit() {
    Click();
    // The dialog's interstitial mark is cleared along with it, so the next opening may show one
    // again.
    Show(Exit_dialog, false);
    exitInterstitialShown_ = false;
}

// True when the menu canvas is up and nothing listed here covers it. Empty entries in backClosable
// count as closed.
bool MainMenuScript::OnTitleScreen() const {
    if (!Up(menuCanvas)) return false;
    for (const auto* panel :
         {&Exit_dialog, &VehicleSelection, &carSelectionCanvas, &levelSelection, &ModeSelection, &store})
        if (Up(*panel)) return false;
    for (const auto& dialog : backClosable)
        if (dialog && dialog->activeInHierarchy()) return false;
    return true;
}

// Each press closes one thing and returns, so the quit dialog comes up only when no other panel or
// dialog is left to close.
void MainMenuScript::OnBackKey() {
    // An ad card on top takes the back key itself.
    if (engine::AdsSdk::Current().showing()) return;
    // A dialog up: the back key closes the topmost one, backdrop included.
    if (Up(Exit_dialog)) {
        CancelExit();
        return;
    }
    // The first active entry wins, so where dialogs can overlap, the upper one has to stand
    // earlier in backClosable.
    for (const auto& dialog : backClosable) {
        if (!dialog || !dialog->activeInHierarchy()) continue;
        // The rating, settings and store dialogs are closed through their own methods, so whatever
        // those do on closing also happens for the back key. The rest are just switched off.
        if (dialog == rateUs) {
            RateUsLater();
        } else if (dialog == Setting) {
            OnSettingBackPressed();
        } else if (dialog == store) {
            ShowStore(false);
        } else {
            Click();
            dialog->SetActive(false);
        }
        return;
    }
    // Tested before carSelectionCanvas because both can be up together, and UnLoadVehicleSelection
    // closes the two at once and returns to the title.
    if (Up(VehicleSelection)) {
        UnLoadVehicleSelection();
        return;
    }
    if (Up(carSelectionCanvas)) {
        BackToModeSelection();
        return;
    }
    // The grid comes before the mode selection, so that going back from a grid leads to the modes
    // and a second press leads to the title.
    if (Up(levelSelection)) {
        BackToModes();
        return;
    }
    if (Up(ModeSelection)) {
        Click();
        BackToMainMenu();
        return;
    }
    // The bare title screen: ask to quit, with one interstitial per opening of the dialog.
    if (!exitInterstitialShown_) {
        Interstitial();
        exitInterstitialShown_ = true;
    }
    Show(Exit_dialog, true);
}

// Constant::CurrentScene names the screen that the loading screen will open; the routine started
// here loads only the loading screen itself. Constant::modeID must already hold the chosen mode,
// or the wrong screen is named.
void MainMenuScript::loadGameplayScene() {
    Constant::Isnext = false;
    Constant::CurrentScene = Constant::SceneOfMode(Constant::modeID);
    if (AdmobBigBannerAd* banner = AdmobBigBannerAd::Instance()) banner->showBigBanner(BigBannerPosition::Right);
    StartRoutine(SceneLoader(), "SceneLoader");
}

Routine MainMenuScript::SceneLoader() {
    // About three frames at the present frame rate: at 60 frames a second, 3 times 16.7 ms is 50
    // ms.
    co_await WaitRealSeconds(3.f * Time::unscaledDeltaTime());
    Interstitial();
    co_await WaitRealSeconds(0.25f);
    auto load = SceneManager::LoadSceneAsync(Constant::LoadingScreen);
    // Without a load operation the routine just ends, and the menu stays where it is.
    if (!load) co_return;
    // Holds the switch back while the screen loads. Otherwise the menu could vanish as soon as
    // loading is done, before the half second below has passed.
    load->allowSceneActivation(false);
    // The predicate captures a plain pointer: the frame keeps `load` alive, and a captured
    // shared pointer in a co_await temporary is released twice by this compiler.
    const AsyncOperation* op = load.get();
    co_await WaitUntil([op] { return op->progress() >= 0.85f; });
    co_await WaitRealSeconds(0.5f);
    // Releases the switch held back above. Without this the loading screen would stay loaded but
    // never take over.
    load->allowSceneActivation(true);
}

// ---------------------------------------------------------------------------- mode unlocking

void MainMenuScript::OpenModeButton(const Handle<GameObject>& overlay) { MenuModeLocks::OpenModeButton(overlay); }
void MainMenuScript::LockedMessage() { MenuModeLocks::ShowToast(*this, lockedToast, "LockedMessage"); }
void MainMenuScript::DeathRacemessage() { MenuModeLocks::ShowToast(*this, deathRaceToast, "DeathRacemessage"); }
void MainMenuScript::StuntRacemessage() { MenuModeLocks::ShowToast(*this, stuntRaceToast, "StuntRacemessage"); }
void MainMenuScript::FreeStylemessage() { MenuModeLocks::ShowToast(*this, freeStyleToast, "FreeStylemessage"); }
// These three grant a level in one fixed mode each, whatever Constant::modeID holds at the time.
void MainMenuScript::VideoWatchedForNextLevelDeadly() { MenuModeLocks::GrantNextLevel(*this, GameMode::Deadly); }
void MainMenuScript::VideoWatchedForNextLevelDeathRace() { MenuModeLocks::GrantNextLevel(*this, GameMode::DeathRace); }
void MainMenuScript::VideoWatchedForNextLevelStuntRace() { MenuModeLocks::GrantNextLevel(*this, GameMode::StuntRace); }

// The derby counterpart of the three grants above, with a button click added because it answers a
// press.
void MainMenuScript::UnlockNextLevel() {
    Click();
    MenuModeLocks::GrantNextLevel(*this, GameMode::Derby);
}
