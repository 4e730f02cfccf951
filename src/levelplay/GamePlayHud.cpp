#include "levelplay/GamePlayHud.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "combat/HealthScript.h"
#include "combat/LevelBaseTask.h"
#include "combat/RadarSystem.h"
#include "combat/ResetManager.h"
#include "levelplay/LevelLoader.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/PrefStore.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"
#include "services/AdmobBigBannerAd.h"
#include "services/CustomAnalytics.h"
#include "services/GoogleAdMobController.h"
#include "services/QualityHandler.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

}  // namespace

// ---------------------------------------------------------------- creation and start

void GamePlayHud::Awake() {
    current = this;
    VehicleController::behaviorType = static_cast<BehaviorType>(behaviorType);
    Store().SetFloat("FreeStylePoints", 0.f);
    Store().SetFloat(Constant::TotalAirTime, 0.f);
    Store().SetInt(Constant::FlipCount, 0);
    Store().SetInt(Constant::JumpCount, 0);
    SelectedLevel = Constant::Selected_Level;
    Constant::islevelComplete = false;
    Constant::isFreeStyleMode = Constant::modeID == 5;
    // Flags of an earlier run never carry into this one.
    Constant::isShielded = false;
    TimeScaleControl::Reset();
}

void GamePlayHud::OnEnable() {
    current = this;
    rewardSubscription_ =
        GoogleAdMobController::onRewardComplete.Subscribe([self = Handle<GamePlayHud>(this)](int request) {
            if (GamePlayHud* hud = self.get()) hud->RewardedVideoComplete(request);
        });
    cancelSubscription_ =
        GoogleAdMobController::onRewardCancelled.Subscribe([self = Handle<GamePlayHud>(this)](int request) {
            if (GamePlayHud* hud = self.get(); hud && hud->videoRequest_ == request) hud->videoRequest_ = 0;
        });
    subscribed_ = true;
    if (created_) return;
    created_ = true;
    // The rest of creation starts routines, which need the component live.
    const int mode = Constant::modeID;
    // The death race always films its start with the level's rigs; the other countdown
    // modes use them when the screen brought none of its own.
    if (mode == 2 || ((mode == 3 || mode == 5) && startCam.empty()))
        if (LevelBaseTask* task = LevelTask()) startCam = task->startCam;
    if (GameObject* rain = rainEffect.get(); rain && !QualityHandler::isLowEndDevice)
        rain->SetActive(Random::Range(0, 5) == 0);
    switch (mode) {
        case 2:
            StartRoutine(StartCountdown(), "StartCountdown");
            ShowRadar(false);
            if (LevelBaseTask* task = LevelTask()) task->EnableAllInitialEnemies();
            break;
        case 3:
            if (GameObject* car = LevelLoader::Player()) {
                const Vector3 at = car->transform().position();
                const Vector3 offsets[] = {{-7.f, 2.25f, 0.f}, {7.f, 2.25f, 0.f}, {7.f, 3.f, -6.f}};
                for (size_t i = 0; i < startCam.size() && i < 3; ++i)
                    if (GameObject* cam = startCam[i].get()) {
                        cam->transform().position(at + offsets[i]);
                        cam->transform().LookAt(at + Vector3(0.f, 1.f, 0.f));
                    }
            }
            StartRoutine(StartCountdown(), "StartCountdown");
            break;
        case 5:
            Show(TriggerPlane, true);
            StartRoutine(StartCountdown(), "StartCountdown");
            ShowRadar(false);
            break;
        default: ShowObjectiveDialog(); break;
    }
}

void GamePlayHud::OnDisable() {
    if (subscribed_) {
        GoogleAdMobController::onRewardComplete.Unsubscribe(rewardSubscription_);
        GoogleAdMobController::onRewardCancelled.Unsubscribe(cancelSubscription_);
    }
    subscribed_ = false;
    HideBigBanner();
}

void GamePlayHud::Start() {
    TimeScaleControl::Reset();
    HideBigBanner();
    ShowTopBanner();
    Show(CrowdSound, true);
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        sound->playMusic_Sound(sound->gpSound, SceneMode() == 3 ? 0.25f : 1.f);
        if (AudioListener* listener = sound->GetListener()) listener->enabled(false);
        if (AudioSource* music = sound->GetChannel(SoundManager_Script::kMusicChannel)) {
            music->loop(true);
            music->volume(1.f);
        }
    }
    if (Constant::modeID == 0 && Constant::Selected_Level == 13) {
        Show(HighestScore, true);
        Show(currentScorePanel, true);
        if (Text* t = currentScoreText.get()) t->text("0");
    }
    if (Constant::modeID != 4) {
        levelNo = std::to_string(Constant::Selected_Level);
        SendEvent("User_Started_LevelNo_" + levelNo + Constant::AnalyticsWord(Constant::modeID));
    }
}

int GamePlayHud::SceneMode() const {
    const LevelLoader* loader = LevelLoader::Current();
    return loader ? loader->modeID : Constant::modeID;
}

LevelBaseTask* GamePlayHud::LevelTask() {
    LevelLoader* loader = LevelLoader::Current();
    GameObject* level = loader ? loader->levelObject.get() : nullptr;
    return level ? level->GetComponent<LevelBaseTask>() : nullptr;
}

// ---------------------------------------------------------------- countdown and objective

Routine GamePlayHud::StartCountdown() {
    auto camAt = [this](size_t i) -> GameObject* { return i < startCam.size() ? startCam[i].get() : nullptr; };
    auto showCam = [&](size_t i, bool on) {
        if (GameObject* c = camAt(i)) c->SetActive(on);
    };
    auto step = [this](size_t i) {
        if (i < countdown.size())
            if (AudioSource* beep = countdown[i].get()) beep->Play();
        if (Image* img = readyRaceImage.get(); img && i < readyRaceSprite.size()) {
            img->sprite(readyRaceSprite[i]);
            img->SetNativeSize();
        }
    };
    if (Image* img = readyRaceImage.get()) img->gameObject().SetActive(true);
    co_await WaitRealSeconds(2.f);
    step(0);
    showCam(0, true);
    Show(raceSound, true);
    co_await WaitRealSeconds(2.f);
    step(1);
    showCam(1, true);
    showCam(0, false);
    co_await WaitRealSeconds(2.f);
    step(2);
    showCam(2, true);
    showCam(1, false);
    co_await WaitRealSeconds(2.f);
    step(3);
    co_await WaitRealSeconds(1.f);
    Show(raceSound, false);
    showCam(2, false);
    ShowObjectiveDialog();
    if (Image* img = readyRaceImage.get()) img->gameObject().SetActive(false);
}

void GamePlayHud::ShowObjectiveDialog() {
    const int mode = Constant::modeID;
    const int level = Constant::Selected_Level;
    if (Text* no = objective_no.get()) no->text("LEVEL " + std::to_string(level));
    const std::string* text = Constant::ObjectiveText(mode, level);
    if (!text) {
        // A level past the written texts still has to be startable: it shows the mode's last text.
        const int last = mode == 5 ? 10 : 13;
        text = Constant::ObjectiveText(mode, last);
        Log::Warning("GamePlayHud: level " + std::to_string(level) + " has no objective text; showing level " +
                     std::to_string(last) + "'s");
    }
    if (mode != 5) {
        const bool night = level == 3 || level == 5 || level == 7 || level == 9 || level == 13;
        if (auto sky = night ? NightSkyBox : DaySkyBox) RenderSettings::skybox = sky;
    }
    if (Text* t = Objective.get()) {
        if (text) t->text(*text);
        if (mode == 2) t->text("Beat your opponent in this 1 v 1 Derby Race");
        if (mode == 3) t->text("Beat the clock in this impossible track");
    }
    Show(Objectivedialog, true);
    if (Store().GetInt("TryFreeTruck", 0) <= 0) {
        HideBigBanner();
        Show(TryFreeTruckCard, true);
    } else {
        Show(TryFreeTruckCard, false);
    }
}

void GamePlayHud::CloseObjectiveDialog() {
    if (isCloseObjective) return;
    isCloseObjective = true;
    Click();
    ShowRadar(true);
    TimeScaleControl::Reset();
    Show(Objectivedialog, false);
    Show(gpControls, true);
    const int mode = Constant::modeID;
    if (mode == 5) Show(TriggerPlane, true);
    if (LevelBaseTask* task = LevelTask()) {
        if (mode == 2 || mode == 3) task->EnableRigidBodyEnemies();
        if (mode == 0 || mode == 1 || mode == 4) task->EnableAllInitialEnemies();
    } else if (mode != 5) {
        Log::Info("GamePlayHud: the level has no task to release its opponents");
    }
    HideBigBanner();
    gameStartTime = Time::time();
}

// ---------------------------------------------------------------- driving and first input

void GamePlayHud::OnInputDown(RectTransform& rect) {
    const std::string& n = rect.gameObject().name();
    const float y = n == "Left" ? 221.f : n == "Right" ? 211.f : 85.f;
    UiTweens::AnchorPos(rect, {rect.anchoredPosition().x, y}, 0.25f);
    if (n != "Left" && n != "Right" && isFirstInput) FirstInput();
}

void GamePlayHud::OnInputUp(RectTransform& rect) {
    const std::string& n = rect.gameObject().name();
    const float y = n == "Left" ? 251.f : n == "Right" ? 241.f : 130.f;
    UiTweens::AnchorPos(rect, {rect.anchoredPosition().x, y}, 0.25f);
}

void GamePlayHud::FirstInput() {
    if (!isFirstInput) return;
    isFirstInput = false;
    if (!QualityHandler::isLowEndDevice) DeviceActions::Vibrate();
    if (LevelBaseTask* task = LevelTask()) task->StartingFireworksManager();
    StartRoutine(FirstInputRelease(), "FirstInputRelease");
}

Routine GamePlayHud::FirstInputRelease() {
    co_await WaitRealSeconds(0.25f);
    if (GameObject* car = LevelLoader::Player())
        if (auto* body = car->GetComponent<RigidBody>()) body->isKinematic(false);
}

void GamePlayHud::Update() {
    if (Input::backPressed()) OnBackKey();
    // Keys and gamepads press the same driving controls a finger does; their first press
    // releases the truck as a touch on a pad would.
    if (isFirstInput && isCloseObjective)
        if (LevelLoader* loader = LevelLoader::Current())
            if (DrivingControls* controls = loader->drivingControls.get())
                if (controls->IsPressed(DrivingControls::Button::Gas) ||
                    controls->IsPressed(DrivingControls::Button::Brake) ||
                    controls->IsPressed(DrivingControls::Button::Handbrake))
                    FirstInput();
}

// ---------------------------------------------------------------- pause and the ways out

void GamePlayHud::OnBackKey() {
    // An ad card on top takes the back key itself.
    if (AdsSdk::Current().showing()) return;
    // Once the run has its outcome, the result dialogs are the only way on.
    if (!isCloseObjective || outcome_ != Outcome::None) return;
    if (isClosePauseDialog) {
        // Exactly what RESUME does: the radar and the banners come back too.
        isClosePauseDialog = false;
        OnResumePressed();
    } else {
        OnPausePressed();
        isClosePauseDialog = true;
    }
}

void GamePlayHud::OnPausePressed() {
    SendEvent("Pause_GamPlay");
    Click();
    ShowRadar(false);
    TimeScaleControl::Pause();
    Show(PauseDialog, true);
    ShowBigBannerRight();
    DestroyTopBanner();
    Interstitial();
}

void GamePlayHud::OnResumePressed() {
    SendEvent("Resume_GamPlay");
    ShowRadar(true);
    Click();
    TimeScaleControl::Resume();
    HideBigBanner();
    ShowTopBanner();
    Show(PauseDialog, false);
}

void GamePlayHud::LeaveTo(const std::string& scene) {
    if (!scene.empty()) Constant::CurrentScene = scene;
    SceneManager::LoadScene(Constant::LoadingScreen);
}

void GamePlayHud::OnRestartPressed() {
    SendEvent("Level_ReStart" + std::to_string(SelectedLevel));
    Click();
    TimeScaleControl::Reset();
    Show(PauseDialog, false);
    HideBigBanner();
    Constant::Selected_Level = SelectedLevel;
    const int mode = Constant::modeID;
    // Modes 4 and 5 reload the screen that is running, whatever was chosen before.
    LeaveTo(mode <= 3 ? Constant::SceneOfMode(mode) : SceneManager::activeSceneName());
}

void GamePlayHud::OnHomePressed() {
    SendEvent("Back_To_MainMenu");
    Click();
    TimeScaleControl::Reset();
    Show(PauseDialog, false);
    HideBigBanner();
    ShowTopBanner();
    LeaveTo(Constant::HomeScreen);
}

void GamePlayHud::OnNextPressed() {
    // Next belongs to a won run.
    if (outcome_ != Outcome::Won) {
        Log::Warning("GamePlayHud: Next pressed before the level was won; ignored");
        return;
    }
    Click();
    TimeScaleControl::Reset();
    Constant::Selected_Level = SelectedLevel + 1;
    const int mode = Constant::modeID;
    std::string scene = Constant::CurrentScene;
    if (Constant::currentLevel < 5) {
        if (mode <= 3) {
            Constant::CurrentLevelOf(mode) += 1;
            scene = Constant::SceneOfMode(mode);
        } else {
            scene = SceneManager::activeSceneName();
        }
    } else {
        Constant::Isnext = true;
        scene = Constant::HomeScreen;
    }
    HideBigBanner();
    if (Store().GetInt("TrialLevel", 0) == 1) {
        Constant::Isnext = true;
        scene = Constant::HomeScreen;
        Store().SetInt("TrialLevel", 0);
    }
    LeaveTo(scene);
}

// ---------------------------------------------------------------- mirror, rating, reset

void GamePlayHud::OnBackCameraPressed() {
    if (GameObject* car = LevelLoader::Player())
        if (auto* health = car->GetComponent<HealthScript>()) health->OnBackCamera();
    Show(BackMirrorButton, isBackMirror);
    Show(BackMirrorButtonTransparent, !isBackMirror);
    isBackMirror = !isBackMirror;
}

void GamePlayHud::RateUs() {
    SendEvent("RateUs_GamPlay_Yes");
    Click();
    Show(rateUs, false);
    Constant::SetRateUsStatus(1);
    DeviceActions::OpenURL(Constant::StorePageUrl());
}

void GamePlayHud::RateUsLater() {
    SendEvent("RateUs_GamPlay_No");
    Click();
    Show(rateUs, false);
    Constant::SetRateUsStatus(1);
}

void GamePlayHud::CloseLevelUpDialog() {
    Click();
    Show(LevelupDialog, false);
}

void GamePlayHud::Reset() {
    GameObject* car = LevelLoader::Player();
    if (!car) return;
    auto* body = car->GetComponent<RigidBody>();
    if (body) body->isKinematic(true);
    Vector3 at;
    if (ResetManager* checkpoint = ResetManager::instance.get())
        at = checkpoint->transform().position();
    else if (LevelLoader* loader = LevelLoader::Current())
        at = loader->GetPlayerPosition();
    car->transform().position(at);
    car->transform().rotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    if (body) {
        body->isKinematic(false);
        body->velocity(Vector3(0.f));
        body->angularVelocity(Vector3(0.f));
    }
}

void GamePlayHud::UpdateHealth(float health) {
    if (Image* bar = HealthBar.get()) bar->fillAmount(health);
}

// ---------------------------------------------------------------- helpers

void GamePlayHud::ShowRadar(bool show) {
    if (GameObject* car = LevelLoader::Player())
        if (auto* r = car->GetComponent<RadarSystem>()) r->Show = show;
    Show(radar, show);
}

void GamePlayHud::Click() {
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
}

void GamePlayHud::SendEvent(const std::string& event) { CustomAnalytics::logDesignEvent(event); }

void GamePlayHud::Show(const Handle<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

void GamePlayHud::HideBigBanner() {
    if (AdmobBigBannerAd* big = AdmobBigBannerAd::Instance()) big->hideBigBanner();
}

void GamePlayHud::ShowBigBannerRight() {
    if (AdmobBigBannerAd* big = AdmobBigBannerAd::Instance()) big->showBigBanner(BigBannerPosition::Right);
}

void GamePlayHud::ShowTopBanner() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get())
        ads->ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
}

void GamePlayHud::DestroyTopBanner() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get()) ads->DestroyBannerAd();
}

void GamePlayHud::Interstitial() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get()) ads->ShowInterstitialAd();
}
