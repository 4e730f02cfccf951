#include "menu/MainMenuScript.h"

#include <algorithm>
#include <string>

#include "audio/ClipLibrary.h"
#include "audio/SoundManager_Script.h"
#include "menu/levelContainer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteAnimation.h"
#include "progress/Constant.h"
#include "services/AdmobBigBannerAd.h"
#include "services/CustomAnalytics.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

void Click() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

void Interstitial() {
    if (GoogleAdMobController::AdUtility) GoogleAdMobController::AdUtility->ShowInterstitialAd();
}

void LogEvent(const char* name) { CustomAnalytics::logDesignEvent(name); }

void Show(const Handle<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

bool Up(const Handle<GameObject>& go) { return go && go->activeSelf(); }

// The audio source the music switch acts on; null when the designer left it out.
AudioSource* MusicSource(const Handle<GameObject>& menuMusic) {
    return menuMusic ? menuMusic->GetComponent<AudioSource>() : nullptr;
}

constexpr int kLevelsPerMode = 10;

}  // namespace

// ---------------------------------------------------------------------------- lifecycle

void MainMenuScript::Awake() {
    instance = this;
    Constant::isFreeStyleMode = false;
    Time::timeScale(1.f);
    Constant::currentLevelDeadly = Constant::getDeadlyUnlockedLevels();
    Constant::currentLevelDeathRace = Constant::getDeathRaceUnlockedLevels();
    Constant::currentLevelStuntRace = Constant::getStuntRaceUnlockedLevels();
    Constant::currentLevelMudRace = Constant::getMudRaceUnlockedLevels();
    Constant::currentLevelFreeStyle = Constant::getFreeStyleUnlockedLevels();
    // The death race opens on progress alone: its opening key is always set (see the checks).
    Store().SetInt("DeathRaceUnlocked", 1);
}

void MainMenuScript::OnEnable() {
    if (subscribed_) return;
    rewardSubscription_ = GoogleAdMobController::onRewardComplete.Subscribe([this] { RewardedVideoComplete(); });
    subscribed_ = true;
}

void MainMenuScript::OnDisable() {
    if (!subscribed_) return;
    GoogleAdMobController::onRewardComplete.Unsubscribe(rewardSubscription_);
    subscribed_ = false;
}

void MainMenuScript::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void MainMenuScript::PlayMenuSound() {
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        if (AudioListener* listener = sound->GetListener()) listener->enabled(true);
        sound->playMusic_Sound(sound->mmSound, 1.f);
    }
    if (AudioSource* crowd = crowdSound ? crowdSound->GetComponent<AudioSource>() : nullptr) {
        if (!crowd->clip()) crowd->clip(ClipLibrary::Get(ClipLibrary::kCrowd));
        // The crowd is ambience: the sound switch silences it with the effects.
        if (!Constant::GetSoundStatus()) crowd->Play();
    }
}

Routine MainMenuScript::MenuSoundWhenReady() {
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
    if (Constant::Isnext) Play();
    Store().SetInt(Constant::CarLockKey(0), 1);
    const int storedLevel = Store().GetInt(Constant::level, 0);
    if (storedLevel >= 2) Constant::currentLevel = storedLevel;
    if (Constant::currentLevel >= kLevelsPerMode) Show(UnlockLevelWatchVideoButton, false);
    ShowBalance(CoinsText);
    if (Store().GetInt("MudRaceUnlocked", 0) == 1) OpenModeButton(mudRaceLocked);
    if (Store().GetInt("FreeStyleUnlocked", 0) == 1) OpenModeButton(FreeStyleLockedButton);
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
    const int level = Store().GetInt(Constant::level, 1);
    const int deadly = Constant::getDeadlyUnlockedLevels();
    const int deathRace = Constant::getDeathRaceUnlockedLevels();
    const int stuntRace = Constant::getStuntRaceUnlockedLevels();
    CheckModeUnlock(deathraceLocked, "DeathRaceModeUnlockingVisible", "DeathRaceUnlocked", level + deathRace, 6);
    CheckModeUnlock(stuntraceLocked, "StuntRaceModeUnlockingVisible", "StuntRaceUnlocked", level + deadly + deathRace,
                    9);
    CheckModeUnlock(FreeStyleLocked, "FreeStyleModeUnlockingVisible", "FreeStyleUnlocked",
                    level + deadly + stuntRace + deathRace, 12);
}

void MainMenuScript::OpenMode(int mode, const char* eventName) {
    Click();
    Constant::modeID = mode;
    LevelSelectionManager(mode);
    Show(levelSelection, true);
    Show(ModeSelection, false);
    LogEvent(eventName);
    Interstitial();
}

void MainMenuScript::SingleMode() { OpenMode(0, "DerbyMode_Select"); }
void MainMenuScript::DeadlyMode() { OpenMode(1, "DeadlyMode_Select"); }
void MainMenuScript::DeathRaceMode() { OpenMode(2, "DeathRaceMode_Select"); }
void MainMenuScript::StuntRaceMode() { OpenMode(3, "StuntRaceMode_Select"); }
void MainMenuScript::MudRaceMode() { OpenMode(4, "MudRaceMode_Select"); }
void MainMenuScript::FreeStyleMode() { OpenMode(5, "FreeStyleMode_Select"); }

void MainMenuScript::MultiMode() {
    Click();
    LogEvent("Multiplayer_Select");
    Interstitial();
}

void MainMenuScript::LevelSelectionManager(int index) {
    for (std::size_t i = 0; i < episodes.size(); ++i) Show(episodes[i], static_cast<int>(i) == index);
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
    Constant::Isnext = false;
}

// The level grid's back button: back to the mode selection.
void MainMenuScript::BackToModes() {
    Click();
    Show(levelSelection, false);
    LevelSelectionManager(static_cast<int>(episodes.size()));
    Show(ModeSelection, true);
}

// ---------------------------------------------------------------------------- settings

void MainMenuScript::RefreshSwitchIcons() {
    const bool soundOff = Constant::GetSoundStatus();
    Show(SoundOff, soundOff);
    Show(SoundON, !soundOff);
    const bool musicOff = Constant::GetMusicStatus();
    Show(MusicOFF, musicOff);
    Show(MusicON, !musicOff);
}

void MainMenuScript::OnSettingPressed() {
    LogEvent("Setting_Sounds_Music");
    Click();
    Show(Setting, true);
    RefreshSwitchIcons();
    OnSettingUpPressed();
}

void MainMenuScript::OnSoundPressed() {
    Click();
    if (Constant::GetSoundStatus()) {
        LogEvent("Setting_Sounds_ON");
        Constant::SetSoundStatus(0);
    } else {
        LogEvent("Setting_Sounds_OFF");
        Constant::SetSoundStatus(1);
    }
    RefreshSwitchIcons();
}

void MainMenuScript::OnMusicPressed() {
    AudioSource* music = MusicSource(MenuMusic);
    if (Constant::GetMusicStatus()) {
        LogEvent("Setting_Music_ON");
        Constant::SetMusicStatus(0);
        if (music) music->Play();
    } else {
        LogEvent("Setting:Music:OFF");
        Constant::SetMusicStatus(1);
        if (music) music->Stop();
    }
    RefreshSwitchIcons();
}

void MainMenuScript::OnSettingUpPressed() {
    Click();
    Show(SettingBG, true);
}

void MainMenuScript::OnSettingDownPressed() {
    Click();
    Show(SettingBG, false);
}

void MainMenuScript::OnSettingBackPressed() {
    Click();
    Show(Setting, false);
    // The backdrop goes with the dialog it was shown for.
    if (!Up(rateUs)) Show(SettingBG, false);
    LogEvent("Setting_Closed");
}

// ---------------------------------------------------------------------------- rating, links

void MainMenuScript::RateUsPressed() {
    LogEvent("RateUS_Button");
    Click();
    Show(rateUs, true);
    OnSettingUpPressed();
}

void MainMenuScript::OnRateUSButtonPressed() {
    Show(rateUs, true);
    Click();
}

void MainMenuScript::RateUs() {
    LogEvent("RateUS_MENU_YES");
    CloseRateDialog();
    Click();
    DeviceActions::OpenURL(Constant::StorePageUrl());
}

void MainMenuScript::RateUsLater() {
    LogEvent("RateUS_MENU_NO");
    Click();
    CloseRateDialog();
}

void MainMenuScript::CloseRateDialog() {
    Show(rateUs, false);
    if (!Up(Setting)) Show(SettingBG, false);
}

void MainMenuScript::MoregamesPressed() {
    Click();
    LogEvent("MoreGames");
    DeviceActions::OpenURL(moreGamesUrl);
}

void MainMenuScript::FBPressed() {
    Click();
    LogEvent("FaceBookLink_Page");
    DeviceActions::OpenURL(socialPageUrl);
}

// ---------------------------------------------------------------------------- coins

void MainMenuScript::ShowBalance(const Handle<Text>& text) const {
    if (text) text->text(std::to_string(Constant::GetCoins()));
}

void MainMenuScript::ShowStore(bool flag) {
    if (flag) {
        Click();
        Show(store, true);
        Show(menuCanvas, false);
        ShowBalance(StoreCash);
    } else {
        Show(menuCanvas, true);
        Show(store, false);
        ShowBalance(PlayerCoinsMainmenu);
    }
}

void MainMenuScript::showRewardedVideo() {
    pendingVideo_ = VideoRequest::MoreCoins;
    if (GoogleAdMobController::AdUtility) GoogleAdMobController::AdUtility->ShowRewardedAd();
}

void MainMenuScript::WatchVideoForNextLevel(int mode) {
    if (!Constant::IsValidMode(mode)) {
        Log::Warning("MainMenuScript: no mode " + std::to_string(mode) + " to open a level in; no video asked for");
        return;
    }
    Click();
    if (Constant::CurrentLevelOf(mode) >= kLevelsPerMode) {
        Log::Info("MainMenuScript: every level of mode " + std::to_string(mode) + " is open; no video asked for");
        return;
    }
    pendingVideo_ = VideoRequest::NextLevel;
    pendingVideoMode_ = mode;
    if (GoogleAdMobController::AdUtility) GoogleAdMobController::AdUtility->ShowRewardedAd();
}

void MainMenuScript::RewardedVideoComplete() {
    const VideoRequest request = pendingVideo_;
    pendingVideo_ = VideoRequest::None;
    switch (request) {
        case VideoRequest::None:
            Log::Info("MainMenuScript: a reward the menu did not ask for; nothing granted");
            return;
        case VideoRequest::NextLevel: GrantNextLevel(pendingVideoMode_); return;
        case VideoRequest::MoreCoins:
            engine::PrefStore::Instance().Transaction([] { Constant::AddCoins(kRewardedCoins); });
            Show(cashAnimation, true);
            StartRoutine(CashAnimation(), "CashAnimation");
            return;
    }
}

Routine MainMenuScript::CashAnimation() {
    co_await WaitSeconds(kCashAnimationSeconds);
    ShowBalance(StoreCash);
    ShowBalance(PlayerCoinsMainmenu);
    Show(cashAnimation, false);
}

void MainMenuScript::GiveHourlyBonus() {
    Click();
    if (hourlyBonusRemainingTime && hourlyBonusRemainingTime() <= 0.0) Show(hourlyBonusDialog, true);
}

// ---------------------------------------------------------------------------- leaving

void MainMenuScript::application_quit() { DeviceActions::Quit(); }

void MainMenuScript::CancelExit() {
    Click();
    Show(Exit_dialog, false);
    exitInterstitialShown_ = false;
}

void MainMenuScript::OnBackKey() {
    // A dialog up: the back key closes the topmost one, backdrop included.
    if (Up(Exit_dialog)) {
        CancelExit();
        return;
    }
    for (const auto& dialog : backClosable) {
        if (!dialog || !dialog->activeInHierarchy()) continue;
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
    if (Up(VehicleSelection)) {
        UnLoadVehicleSelection();
        return;
    }
    if (Up(carSelectionCanvas)) {
        BackToModeSelection();
        return;
    }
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

void MainMenuScript::loadGameplayScene() {
    Constant::Isnext = false;
    Constant::CurrentScene = Constant::SceneOfMode(Constant::modeID);
    if (AdmobBigBannerAd* banner = AdmobBigBannerAd::Instance()) banner->showBigBanner(BigBannerPosition::Right);
    StartRoutine(SceneLoader(), "SceneLoader");
}

Routine MainMenuScript::SceneLoader() {
    co_await WaitRealSeconds(3.f * Time::unscaledDeltaTime());
    Interstitial();
    co_await WaitRealSeconds(0.25f);
    auto load = SceneManager::LoadSceneAsync(Constant::LoadingScreen);
    if (!load) co_return;
    load->allowSceneActivation(false);
    // The predicate captures a plain pointer: the frame keeps `load` alive, and a captured
    // shared pointer in a co_await temporary is released twice by this compiler.
    const AsyncOperation* op = load.get();
    co_await WaitUntil([op] { return op->progress() >= 0.85f; });
    co_await WaitRealSeconds(0.5f);
    load->allowSceneActivation(true);
}

// ---------------------------------------------------------------------------- mode unlocking

void MainMenuScript::OpenModeButton(const Handle<GameObject>& overlay) {
    if (!overlay) return;
    GameObject* parent = overlay->parent();
    if (parent)
        if (Button* button = parent->GetComponent<Button>()) button->interactable(true);
    overlay->SetActive(false);
    // A mode with two locks (progress and time) opens on whichever opens first.
    if (parent)
        for (const auto& sibling : parent->children())
            if (sibling->CompareTag(kModeLockTag)) sibling->SetActive(false);
}

void MainMenuScript::CheckModeUnlock(const Handle<GameObject>& overlay, const std::string& visibleKey,
                                     const std::string& unlockedKey, int sum, int threshold) {
    if (Store().GetInt(visibleKey, 0) != 0) {
        OpenModeButton(overlay);
        return;
    }
    if (sum < threshold) return;
    StartRoutine(UnlockSequence(overlay, unlockedKey, visibleKey), "UnlockSequence");
    if (Store().GetInt(unlockedKey, 0) == 1) Show(overlay, false);
}

Routine MainMenuScript::UnlockSequence(Handle<GameObject> overlay, std::string unlockedKey, std::string visibleKey) {
    co_await WaitRealSeconds(2.f);
    if (overlay && overlay->transform().childCount() > 0)
        if (auto* padlock = overlay->transform().GetChild(0)->gameObject().GetComponent<SpriteAnimation>())
            padlock->enabled(true);
    co_await WaitRealSeconds(1.f);
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->UnlockedSound();
    OpenModeButton(overlay);
    engine::PrefStore::Instance().Transaction([&] {
        Store().SetInt(unlockedKey, 1);
        Store().SetInt(visibleKey, 1);
    });
}

Routine MainMenuScript::ShowMessage(Handle<GameObject> message) {
    Show(message, true);
    co_await WaitSeconds(3.f);
    Show(message, false);
}

void MainMenuScript::LockedMessage() { StartRoutine(ShowMessage(lockedToast), "LockedMessage"); }
void MainMenuScript::DeathRacemessage() { StartRoutine(ShowMessage(deathRaceToast), "DeathRacemessage"); }
void MainMenuScript::StuntRacemessage() { StartRoutine(ShowMessage(stuntRaceToast), "StuntRacemessage"); }
void MainMenuScript::FreeStylemessage() { StartRoutine(ShowMessage(freeStyleToast), "FreeStylemessage"); }

void MainMenuScript::GrantNextLevel(int mode) {
    if (!Constant::IsValidMode(mode)) return;
    int& current = Constant::CurrentLevelOf(mode);
    if (current >= kLevelsPerMode) {
        Log::Info("MainMenuScript: every level of mode " + std::to_string(mode) + " is open; nothing granted");
        return;
    }
    engine::PrefStore::Instance().Transaction([&] {
        switch (mode) {
            case 0: Store().SetInt(Constant::level, current + 1); break;
            case 1: Constant::setDeadlyUnlockedLevels(1); break;
            case 2: Constant::setDeathRaceUnlockedLevels(1); break;
            case 3: Constant::setStuntRaceUnlockedLevels(1); break;
            case 4: Constant::setMudRaceUnlockedLevels(1); break;
            default: Constant::setFreeStyleUnlockedLevels(1); break;
        }
    });
    ++current;
    if (mode == 0 && current >= kLevelsPerMode) Show(UnlockLevelWatchVideoButton, false);
    if (static_cast<std::size_t>(mode) < episodes.size() && episodes[static_cast<std::size_t>(mode)])
        if (auto* grid = episodes[static_cast<std::size_t>(mode)]->GetComponentInChildren<levelContainer>(true))
            grid->Redraw();
}

void MainMenuScript::VideoWatchedForNextLevelDeadly() { GrantNextLevel(1); }
void MainMenuScript::VideoWatchedForNextLevelDeathRace() { GrantNextLevel(2); }
void MainMenuScript::VideoWatchedForNextLevelStuntRace() { GrantNextLevel(3); }

void MainMenuScript::UnlockNextLevel() {
    Click();
    GrantNextLevel(0);
}
