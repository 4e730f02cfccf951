#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menu/MenuCoinStore.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Sprite.h"
#include "progress/Constant.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class levelContainer;

// The main menu's controller: switches between its panels (title, mode selection, level
// grids, garage, exit) and starts the chosen level through the loading screen. The settings
// and rating dialogs (`MenuSettings`), the mode and level locks (`MenuModeLocks`) and the
// coins with the menu's rewarded videos (`MenuCoinStore`) sit in parts of their own.
class MainMenuScript : public engine::Component {
public:
    static inline engine::Handle<MainMenuScript> instance;

    engine::Handle<engine::GameObject> menuCanvas;
    engine::Handle<engine::GameObject> mmStuff;
    engine::Handle<engine::GameObject> mainBackground;
    engine::Handle<engine::GameObject> ModeSelection;
    engine::Handle<engine::GameObject> levelSelection;
    std::vector<engine::Handle<engine::GameObject>> episodes;
    engine::Handle<levelContainer> AllLevels;
    engine::Handle<engine::GameObject> VehicleSelection;
    engine::Handle<engine::GameObject> CarSelectionStuff;
    engine::Handle<engine::GameObject> carSelectionCanvas;
    engine::Handle<engine::GameObject> Garage;
    engine::Handle<engine::GameObject> garage_cheppy;
    engine::Handle<engine::GameObject> Setting;
    engine::Handle<engine::GameObject> SettingBG;
    engine::Handle<engine::GameObject> SoundON;
    engine::Handle<engine::GameObject> SoundOff;
    engine::Handle<engine::GameObject> MusicON;
    engine::Handle<engine::GameObject> MusicOFF;
    engine::Handle<engine::GameObject> MenuMusic;
    engine::Handle<engine::GameObject> rateUs;
    engine::Handle<engine::GameObject> Exit_dialog;
    engine::Handle<engine::Text> CoinsText;
    engine::Handle<engine::Text> PlayerCoinsMainmenu;
    engine::Handle<engine::GameObject> store;
    engine::Handle<engine::Text> StoreCash;
    engine::Handle<engine::GameObject> cashAnimation;
    engine::Handle<engine::GameObject> crowdSound;
    engine::Handle<engine::GameObject> UnlockLevelWatchVideoButton;
    engine::Handle<engine::GameObject> deadlyLocked;
    engine::Handle<engine::GameObject> deathraceLocked;
    engine::Handle<engine::GameObject> stuntraceLocked;
    engine::Handle<engine::GameObject> FreeStyleLocked;
    engine::Handle<engine::GameObject> mudRaceLocked;
    engine::Handle<engine::GameObject> FreeStyleLockedButton;
    engine::Handle<engine::GameObject> lockedToast;
    engine::Handle<engine::GameObject> deathRaceToast;
    engine::Handle<engine::GameObject> stuntRaceToast;
    engine::Handle<engine::GameObject> freeStyleToast;
    engine::Handle<engine::GameObject> hourlyBonusDialog;
    engine::Handle<engine::Image> hourlyBonusImageComponent;
    engine::Sprite hourlyBonusAvailable;
    engine::Sprite hourlyBonusUnAvailable;
    engine::Handle<engine::Text> hourlyBonusTimer;
    // Seconds until the hourly bonus is due; set by whoever builds the hourly bonus. Unset:
    // the bonus is never due.
    std::function<double()> hourlyBonusRemainingTime;
    // Dialogs the back key closes, topmost first when several are up (scene data).
    std::vector<engine::Handle<engine::GameObject>> backClosable;
    // Links opened outside the game (settings; the menu data may replace them).
    std::string moreGamesUrl = Constant::More_App_URL;
    std::string socialPageUrl = Constant::Fb_App_URL;

    // Seconds the cash shower stays up after a rewarded top-up.
    static constexpr float kCashAnimationSeconds = MenuCoinStore::kCashAnimationSeconds;
    static constexpr int kRewardedCoins = MenuCoinStore::kRewardedCoins;
    // Tag of the lock overlays on the mode buttons.
    static constexpr const char* kModeLockTag = "ModeLock";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- panels ----
    void Play();
    void SingleMode();
    void DeadlyMode();
    void DeathRaceMode();
    void StuntRaceMode();
    void MudRaceMode();
    void FreeStyleMode();
    void MultiMode();
    void LevelSelectionManager(int index);
    void ShowLevelSelection();
    void OnEpisode1Click();
    void OnEpisode2Click();
    void OnEpisode3Click();
    void activeCarSelection();
    void LoadVehicleSelection();
    void UnLoadVehicleSelection();
    void BackFromGarage();
    void BackToModeSelection();
    void BackToMainMenu();
    void OnBackPressed();
    // The level grid's back button: back to the mode selection.
    void BackToModes();
    // ---- settings, rating, links ----
    void OnSettingPressed();
    void OnSoundPressed();
    void OnMusicPressed();
    void OnSettingUpPressed();
    void OnSettingDownPressed();
    void OnSettingBackPressed();
    void RateUsPressed();
    void OnRateUSButtonPressed();
    void RateUs();
    void RateUsLater();
    void CloseRateDialog();
    void MoregamesPressed();
    void FBPressed();
    // ---- coins ----
    void ShowStore(bool flag);
    void showRewardedVideo();
    // The reward of request `request`; only the menu's own outstanding request pays.
    void RewardedVideoComplete(int request);
    void GiveHourlyBonus();
    // ---- leaving ----
    void application_quit();
    // The exit dialog's cancel button.
    void CancelExit();
    void loadGameplayScene();
    // ---- mode unlocking ----
    void LockedMessage();
    void DeathRacemessage();
    void StuntRacemessage();
    void FreeStylemessage();
    void VideoWatchedForNextLevelDeadly();
    void VideoWatchedForNextLevelDeathRace();
    void VideoWatchedForNextLevelStuntRace();
    void UnlockNextLevel();
    // A rewarded video that opens the next level of the mode when it is earned (the grids'
    // watch-a-video buttons).
    void WatchVideoForNextLevel(int mode);
    // The back key: closes the top dialog, or asks to quit from the bare title screen.
    void OnBackKey();
    // The bare title screen: no panel, dialog or garage over it.
    bool OnTitleScreen() const;

    // Stored opening of a mode: the button above the overlay becomes interactable.
    static void OpenModeButton(const engine::Handle<engine::GameObject>& overlay);

private:
    // Each grid's watch-a-video button, hidden once its mode's last level is open.
    void ShowWatchVideoButtons();
    engine::Routine SceneLoader();
    engine::Routine MenuSoundWhenReady();
    void PlayMenuSound();
    void OpenMode(int mode, const char* eventName);

    MenuCoinStore coins_;
    engine::Event<int>::Id rewardSubscription_{};
    engine::Event<int>::Id cancelSubscription_{};
    bool subscribed_ = false;
    bool exitInterstitialShown_ = false;
};
