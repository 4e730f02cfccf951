/*
 * Takes a run from the screen's creation to driving, and handles pause, restart and home. Awake
 * clears what earlier runs left, Create picks the opening by mode, and a countdown, where there is
 * one, ends in the objective dialog. Closing that dialog starts the clock and releases the
 * opponents; the first pedal press then frees the truck. The flags created_, isCloseObjective and
 * isFirstInput keep these steps from running twice. Update feeds in the back key and the driving
 * controls.
 */
#include "levelplay/RunStart.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "combat/LevelBaseTask.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/HudActions.h"
#include "levelplay/LevelLoader.h"
#include "levelplay/RunAds.h"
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
#include "platform/services/AdsSdk.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/PrefStore.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"
#include "run/TimeScaleControl.h"
#include "services/QualityHandler.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

void Show(const Handle<GameObject>& go, bool active) { HudActions::Show(go, active); }

}  // namespace

// ---------------------------------------------------------------- creation and start

void RunStart::Awake(GamePlayHud& hud) {
    RunHud::current = &hud;
    VehicleController::behaviorType = static_cast<BehaviorType>(hud.behaviorType);
    // These four live in the pref store and outlast the screen, so without the zeros a run would
    // begin with the last one's totals.
    Store().SetFloat(Constant::FreeStylePoints, 0.f);
    Store().SetFloat(Constant::TotalAirTime, 0.f);
    Store().SetInt(Constant::FlipCount, 0);
    Store().SetInt(Constant::JumpCount, 0);
    hud.SelectedLevel = Constant::Selected_Level;
    Constant::islevelComplete = false;
    Constant::isFreeStyleMode = Constant::modeID == GameMode::FreeStyle;
    // Flags of an earlier run never carry into this one.
    Constant::isShielded = false;
    TimeScaleControl::Reset();
}

void RunStart::Create(GamePlayHud& hud) {
    if (created_) return;
    created_ = true;
    // The rest of creation starts routines, which need the component live.
    const int mode = Constant::modeID;
    // The death race always films its start with the level's rigs; the other countdown
    // modes use them when the screen brought none of its own.
    if (mode == GameMode::DeathRace ||
        ((mode == GameMode::StuntRace || mode == GameMode::FreeStyle) && hud.startCam.empty()))
        if (LevelBaseTask* task = GamePlayHud::LevelTask()) hud.startCam = task->startCam;
    // Rain shows only when the draw comes out 0; on a low-end device the object is left as the
    // screen set it.
    if (GameObject* rain = hud.rainEffect.get(); rain && !QualityHandler::isLowEndDevice)
        rain->SetActive(Random::Range(0, 5) == 0);
    switch (mode) {
        case GameMode::DeathRace:
            hud.StartRoutine(StartCountdown(hud), "StartCountdown");
            HudActions::ShowRadar(hud, false);
            if (LevelBaseTask* task = GamePlayHud::LevelTask()) task->EnableAllInitialEnemies();
            break;
        case GameMode::StuntRace:
            if (GameObject* car = LevelLoader::Player()) {
                const Vector3 at = car->transform().position();
                // Offsets run along the world axes, not the truck's own. With the truck at (10, 0,
                // 50) the cameras stand at (3, 2.25, 50), (17, 2.25, 50) and (17, 3, 44), each
                // aimed at (10, 1, 50), one unit above the truck's origin.
                const Vector3 offsets[] = {{-7.f, 2.25f, 0.f}, {7.f, 2.25f, 0.f}, {7.f, 3.f, -6.f}};
                for (size_t i = 0; i < hud.startCam.size() && i < 3; ++i)
                    if (GameObject* cam = hud.startCam[i].get()) {
                        cam->transform().position(at + offsets[i]);
                        cam->transform().LookAt(at + Vector3(0.f, 1.f, 0.f));
                    }
            }
            hud.StartRoutine(StartCountdown(hud), "StartCountdown");
            break;
        case GameMode::FreeStyle:
            Show(hud.TriggerPlane, true);
            hud.StartRoutine(StartCountdown(hud), "StartCountdown");
            HudActions::ShowRadar(hud, false);
            break;
        default: ShowObjectiveDialog(hud); break;
    }
}

void RunStart::Start(GamePlayHud& hud) {
    TimeScaleControl::Reset();
    RunAds::HideBigBanner();
    RunAds::ShowTopBanner();
    Show(hud.CrowdSound, true);
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        sound->playMusic_Sound(sound->gpSound, hud.SceneMode() == GameMode::StuntRace ? 0.25f : 1.f);
        if (AudioListener* listener = sound->GetListener()) listener->enabled(false);
        if (AudioSource* music = sound->GetChannel(SoundManager_Script::kMusicChannel)) {
            music->loop(true);
            music->volume(1.f);
        }
    }
    if (Constant::modeID == GameMode::Derby && Constant::Selected_Level == 13) {
        Show(hud.HighestScore, true);
        Show(hud.currentScorePanel, true);
        if (Text* t = hud.currentScoreText.get()) t->text("0");
    }
    if (Constant::modeID != GameMode::MudRace) {
        // levelNo is kept on the HUD because RunResult builds its completed and failed events from
        // it; the mud race sends none of the three.
        hud.levelNo = std::to_string(Constant::Selected_Level);
        HudActions::SendEvent("User_Started_LevelNo_" + hud.levelNo + Constant::AnalyticsWord(Constant::modeID));
    }
}

// ---------------------------------------------------------------- countdown and objective

Routine RunStart::StartCountdown(GamePlayHud& hud) {
    // These helpers check both index and handle, so a level with fewer cameras, beeps or sprites
    // than the countdown has steps simply skips the absent ones.
    auto camAt = [&hud](size_t i) -> GameObject* { return i < hud.startCam.size() ? hud.startCam[i].get() : nullptr; };
    auto showCam = [&](size_t i, bool on) {
        if (GameObject* c = camAt(i)) c->SetActive(on);
    };
    auto step = [&hud](size_t i) {
        if (i < hud.countdown.size())
            if (AudioSource* beep = hud.countdown[i].get()) beep->Play();
        if (Image* img = hud.readyRaceImage.get(); img && i < hud.readyRaceSprite.size()) {
            img->sprite(hud.readyRaceSprite[i]);
            img->SetNativeSize();
        }
    };
    if (Image* img = hud.readyRaceImage.get()) img->gameObject().SetActive(true);
    // The waits are in real time, so the time scale does not stretch them. The steps fall 2, 4, 6
    // and 8 seconds after the start, and the objective dialog opens at 9.
    co_await WaitRealSeconds(2.f);
    step(0);
    showCam(0, true);
    Show(hud.raceSound, true);
    co_await WaitRealSeconds(2.f);
    step(1);
    // The next camera goes on before the previous one goes off, with no wait between, so the cut
    // leaves no gap.
    showCam(1, true);
    showCam(0, false);
    co_await WaitRealSeconds(2.f);
    step(2);
    showCam(2, true);
    showCam(1, false);
    co_await WaitRealSeconds(2.f);
    step(3);
    co_await WaitRealSeconds(1.f);
    Show(hud.raceSound, false);
    showCam(2, false);
    ShowObjectiveDialog(hud);
    if (Image* img = hud.readyRaceImage.get()) img->gameObject().SetActive(false);
}

void RunStart::ShowObjectiveDialog(GamePlayHud& hud) {
    const int mode = Constant::modeID;
    const int level = Constant::Selected_Level;
    if (Text* no = hud.objective_no.get()) no->text("LEVEL " + std::to_string(level));
    const std::string* text = Constant::ObjectiveText(mode, level);
    if (!text) {
        // A level past the written texts still has to be startable: it shows the mode's last text.
        const int last = mode == GameMode::FreeStyle ? 10 : 13;
        // The title keeps the real number: a derby level 15 without a text would read LEVEL 15
        // over the words of level 13.
        text = Constant::ObjectiveText(mode, last);
        Log::Warning("GamePlayHud: level " + std::to_string(level) + " has no objective text; showing level " +
                     std::to_string(last) + "'s");
    }
    // Levels 3, 5, 7, 9 and 13 are driven at night and the others by day, 11 among them. Free
    // style keeps the sky it already has, as does a level whose chosen sky is not set.
    if (mode != GameMode::FreeStyle) {
        const bool night = level == 3 || level == 5 || level == 7 || level == 9 || level == 13;
        if (auto sky = night ? hud.NightSkyBox : hud.DaySkyBox) RenderSettings::skybox = sky;
    }
    if (Text* t = hud.Objective.get()) {
        if (text) t->text(*text);
        // The three race modes have one goal at every level, so these lines replace the per-level
        // text just set.
        if (mode == GameMode::DeathRace) t->text("Beat your opponent in this 1 v 1 Derby Race");
        if (mode == GameMode::StuntRace) t->text("Beat the clock in this impossible track");
        if (mode == GameMode::MudRace) t->text("Win the mud race: reach the finish before your rival");
    }
    Show(hud.Objectivedialog, true);
    if (Store().GetInt(Constant::TryFreeTruck, 0) <= 0) {
        RunAds::HideBigBanner();
        // With every truck owned there is nothing to try.
        Show(hud.TryFreeTruckCard, !RunAds::LockedTrucks().empty());
    } else {
        Show(hud.TryFreeTruckCard, false);
    }
}

void RunStart::CloseObjectiveDialog(GamePlayHud& hud) {
    // A second press is turned away here, as it would restart the clock and release the opponents
    // again. The run clock, the back key's pause and the key check in Update all wait for this
    // flag.
    if (hud.isCloseObjective) return;
    hud.isCloseObjective = true;
    HudActions::Click();
    HudActions::ShowRadar(hud, true);
    TimeScaleControl::Reset();
    Show(hud.Objectivedialog, false);
    Show(hud.gpControls, true);
    const int mode = Constant::modeID;
    if (mode == GameMode::FreeStyle) Show(hud.TriggerPlane, true);
    if (LevelBaseTask* task = GamePlayHud::LevelTask()) {
        // For the death race, Create has already enabled the opponents, so closing the dialog only
        // calls for their rigid bodies. The derby, deadly and mud race opponents are enabled here,
        // not earlier.
        if (mode == GameMode::DeathRace || mode == GameMode::StuntRace) task->EnableRigidBodyEnemies();
        if (mode == GameMode::Derby || mode == GameMode::Deadly || mode == GameMode::MudRace)
            task->EnableAllInitialEnemies();
    } else if (mode != GameMode::FreeStyle) {
        Log::Info("GamePlayHud: the level has no task to release its opponents");
    }
    RunAds::HideBigBanner();
    // Zero point for the time RunInfo shows and for the duration ResultStep turns into stars, so
    // neither counts the countdown or the reading of the dialog.
    hud.gameStartTime = Time::time();
}

// ---------------------------------------------------------------- driving and first input

void RunStart::OnInputDown(GamePlayHud& hud, RectTransform& rect) {
    // Pads are told apart by object name, so Left and Right must keep those names. A press lowers
    // Left from 251 to 221, Right from 241 to 211 and the rest from 130 to 85; OnInputUp restores
    // the upper heights.
    const std::string& n = rect.gameObject().name();
    const float y = n == "Left" ? 221.f : n == "Right" ? 211.f : 85.f;
    UiTweens::AnchorPos(rect, {rect.anchoredPosition().x, y}, 0.25f);
    if (n != "Left" && n != "Right" && hud.isFirstInput) FirstInput(hud);
}

void RunStart::OnInputUp(RectTransform& rect) {
    const std::string& n = rect.gameObject().name();
    const float y = n == "Left" ? 251.f : n == "Right" ? 241.f : 130.f;
    UiTweens::AnchorPos(rect, {rect.anchoredPosition().x, y}, 0.25f);
}

// Reached from touches and from Update alike, so the flag is checked and cleared before anything
// else, and the vibration, fireworks and release happen once.
void RunStart::FirstInput(GamePlayHud& hud) {
    if (!hud.isFirstInput) return;
    hud.isFirstInput = false;
    if (!QualityHandler::isLowEndDevice) DeviceActions::Vibrate();
    if (LevelBaseTask* task = GamePlayHud::LevelTask()) task->StartingFireworksManager();
    hud.StartRoutine(FirstInputRelease(), "FirstInputRelease");
}

Routine RunStart::FirstInputRelease() {
    co_await WaitRealSeconds(0.25f);
    // Forces do not move a kinematic body, so the truck stands still until this. A spare truck
    // does not pass through here, which is why RespawnAfterLoss does the same for it.
    if (GameObject* car = LevelLoader::Player())
        if (auto* body = car->GetComponent<RigidBody>()) body->isKinematic(false);
}

void RunStart::Update(GamePlayHud& hud) {
    if (Input::backPressed()) hud.OnBackKey();
    // Keys and gamepads press the same driving controls a finger does; their first press
    // releases the truck as a touch on a pad would.
    if (hud.isFirstInput && hud.isCloseObjective)
        if (LevelLoader* loader = LevelLoader::Current())
            if (DrivingControls* controls = loader->drivingControls.get())
                if (controls->IsPressed(DrivingControls::Button::Gas) ||
                    controls->IsPressed(DrivingControls::Button::Brake) ||
                    controls->IsPressed(DrivingControls::Button::Handbrake))
                    FirstInput(hud);
}

// ---------------------------------------------------------------- pause and the ways out

void RunStart::OnBackKey(GamePlayHud& hud) {
    // An ad card on top takes the back key itself; a prompt on top is closed by it.
    if (AdsSdk::Current().showing()) return;
    // Back() returning true means a prompt used the key, so the press must not go on to pause or
    // resume the run.
    if (Kestrel::OverlayQueue* prompts = hud.prompts.get(); prompts && prompts->Back()) return;
    // Once the run has its outcome, the result dialogs are the only way on.
    if (!hud.isCloseObjective || hud.outcome() != GamePlayHud::Outcome::None) return;
    // Paused by this key or by the pause button alike: the key resumes, once, exactly as
    // RESUME does (the radar and the banners come back too).
    if (hud.isClosePauseDialog || TimeScaleControl::paused()) {
        // OnPausePressed does not set this flag itself, so a pause made with the button is
        // recognised through paused() instead.
        hud.isClosePauseDialog = false;
        OnResumePressed(hud);
    } else {
        OnPausePressed(hud);
        hud.isClosePauseDialog = true;
    }
}

// OnResumePressed undoes the radar, time, dialog and banner changes made here, so a step added to
// one needs its counterpart in the other.
void RunStart::OnPausePressed(GamePlayHud& hud) {
    HudActions::SendEvent("Pause_GamPlay");
    HudActions::Click();
    HudActions::ShowRadar(hud, false);
    TimeScaleControl::Pause();
    Show(hud.PauseDialog, true);
    RunAds::ShowBigBannerRight();
    RunAds::DestroyTopBanner();
    RunAds::Interstitial();
}

void RunStart::OnResumePressed(GamePlayHud& hud) {
    HudActions::SendEvent("Resume_GamPlay");
    HudActions::ShowRadar(hud, true);
    HudActions::Click();
    TimeScaleControl::Resume();
    RunAds::HideBigBanner();
    RunAds::ShowTopBanner();
    Show(hud.PauseDialog, false);
}

void RunStart::OnRestartPressed(GamePlayHud& hud) {
    HudActions::SendEvent("Level_ReStart" + std::to_string(hud.SelectedLevel));
    HudActions::Click();
    TimeScaleControl::Reset();
    Show(hud.PauseDialog, false);
    RunAds::HideBigBanner();
    // Awake of the reloaded screen takes its level from Constant, so the run's own number is
    // written back before leaving.
    Constant::Selected_Level = hud.SelectedLevel;
    const int mode = Constant::modeID;
    // Modes 4 and 5 reload the screen that is running, whatever was chosen before.
    HudActions::LeaveTo(mode <= GameMode::StuntRace ? Constant::SceneOfMode(mode) : SceneManager::activeSceneName());
}

void RunStart::OnHomePressed(GamePlayHud& hud) {
    HudActions::SendEvent("Back_To_MainMenu");
    HudActions::Click();
    // Time is reset before the change of screen, so the pause does not carry over into the home
    // screen.
    TimeScaleControl::Reset();
    Show(hud.PauseDialog, false);
    RunAds::HideBigBanner();
    // The top banner is brought back here, whereas a restart leaves that to Start of the new run.
    RunAds::ShowTopBanner();
    HudActions::LeaveTo(Constant::HomeScreen);
}
