/*
 * Decides how a run ends and carries out what follows. Win and loss reports pass through outcome_,
 * which is set before a routine starts, so a second report arriving during the waits is turned
 * away. A win ends in ResultStep, with or without a closing shot before it, which stores progress,
 * pays coins and queues prompts. A loss ends in FailureSequence, unless the deadly mode still has
 * a spare truck. Revive sets a lost run back to None, and Next works only from a won one.
 */
#include "levelplay/RunResult.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager_Script.h"
#include "combat/HealthScript.h"
#include "combat/LevelTaskFreeStyle.h"
#include "data/LevelFile.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/HudActions.h"
#include "levelplay/LevelLoader.h"
#include "levelplay/RunAds.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/PrefStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"
#include "run/TimeScaleControl.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

// The whirlpool gives two spare trucks before a wreck ends the run.
constexpr int kSpareTrucks = 2;

void Show(const Handle<GameObject>& go, bool active) { HudActions::Show(go, active); }

}  // namespace

// A time on a limit falls to the lower rating: 89.9 seconds earns 3 stars, 90 earns 2 and 180
// earns 1. Derby and free style give 3 whatever the time. The mud race gets the default 0, which
// ResultStep does not store.
int RunResult::StarsFor(int mode, float t) {
    switch (mode) {
        case GameMode::Derby:
        case GameMode::FreeStyle: return 3;
        case GameMode::Deadly:
        case GameMode::DeathRace:
        case GameMode::StuntRace: return t < 90.f ? 3 : t < 180.f ? 2 : 1;
        default: return 0;
    }
}

// ---------------------------------------------------------------- winning

void RunResult::ShowLevelCompleteDialog(GamePlayHud& hud) {
    if (outcome_ != RunOutcome::None) {
        Log::Info("GamePlayHud: the run already has its outcome; a later win is ignored");
        return;
    }
    outcome_ = RunOutcome::Won;
    HudActions::ShowRadar(hud, false);
    Show(hud.minimap, false);
    hud.StartRoutine(ClosingShot(hud), "ClosingShot");
}

void RunResult::ShowLevelCompleteAfterPickup(GamePlayHud& hud) {
    if (outcome_ != RunOutcome::None) {
        Log::Info("GamePlayHud: the run already has its outcome; a later win is ignored");
        return;
    }
    outcome_ = RunOutcome::Won;
    hud.StartRoutine(ResultStep(hud), "ResultStep");
}

void RunResult::HideStartDialogs(GamePlayHud& hud) {
    // One dialog at a time: a result reported before the objective was closed replaces it.
    Show(hud.Objectivedialog, false);
    Show(hud.TryFreeTruckCard, false);
}

// Turning a pivot at the truck's origin swings the camera hung on it round the truck. Without a
// truck or camera the shot is skipped, but the wait and the result still follow.
Routine RunResult::ClosingShot(GamePlayHud& hud) {
    Show(hud.gpControls, false);
    GameObject* car = LevelLoader::Player();
    GameObject* cam = hud.farControl.get();
    if (car && cam) {
        GameObject& pivot = car->CreateChild("FinalCameraPivot");
        pivot.transform().localPosition(Vector3(0.f));
        pivot.transform().localRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
        // The rig is found through the camera's own parents, so this has to come before SetParent:
        // afterwards the grandparent would be the truck, and the truck would be switched off.
        if (Transform* p = cam->transform().parent())
            if (Transform* rig = p->parent()) rig->gameObject().SetActive(false);
        cam->transform().SetParent(&pivot.transform(), true);
        Tween::LocalRotate(pivot.transform(), {0.f, 180.f, 0.f}, 5.f).SetUpdate(true);
    } else {
        Log::Info("GamePlayHud: no truck or far camera for the closing shot");
    }
    co_await TimeScaleControl::WaitUnpausedRealSeconds(3.f);
    Show(hud.CrowdSound, false);
    co_await ResultStep(hud);
}

// Stars, open level and coins are written before the first wait, so leaving while the dialog is up
// does not lose them. The crowd returns after 2 seconds, the interstitial is asked for after 4,
// and the prompts wait for the read-outs to finish typing.
Routine RunResult::ResultStep(GamePlayHud& hud) {
    hud.timeDuration = Time::time() - hud.gameStartTime;
    const int mode = Constant::modeID;
    const int stars = StarsFor(mode, hud.timeDuration);
    HudActions::ShowRadar(hud, false);
    Show(hud.NextButton, true);
    if (mode != GameMode::MudRace) {
        // Stars keep the best run.
        const std::string key = Constant::StarsKey(mode, hud.SelectedLevel);
        Store().SetInt(key, std::max(stars, Store().GetInt(key, 0)));
        HudActions::SendEvent("User_Completed_LevelNo_" + hud.levelNo + Constant::AnalyticsWord(mode));
    }
    HideStartDialogs(hud);
    Show(hud.LevelComplete, true);
    // The result is read first; the prompts then come up one at a time over it.
    Kestrel::OverlayQueue* prompts = hud.prompts.get();
    // Held before anything is queued, so a prompt cannot come up until the Hold(false) at the end
    // of this routine.
    if (prompts) prompts->Hold(true);
    const auto prompt = [&](const Handle<GameObject>& overlay, void (GamePlayHud::*close)()) {
        if (!prompts) {
            Show(overlay, true);
            return;
        }
        // The close call runs later, when the HUD may be gone, so it keeps a handle and checks it.
        prompts->Enqueue(overlay, [h = Handle<GamePlayHud>(hud), close] {
            if (GamePlayHud* live = h.get()) (live->*close)();
        });
    };
    // The stored highest open level only rises, whatever the run state says.
    const std::string& openKey = Constant::UnlockedLevelsKey(mode);
    // Level 1 counts as open when nothing is stored. With 5 stored, winning level 5 writes 6 and
    // queues the level-up prompt, while replaying level 3 gives 4 and changes nothing.
    const int open = Store().GetInt(openKey, 1);
    const int opened = std::min(hud.SelectedLevel + 1, LevelFile::kLevelsPerMode);
    if (opened > open) {
        Store().SetInt(openKey, opened);
        prompt(hud.LevelupDialog, &GamePlayHud::CloseLevelUpDialog);
    }
    // Players who have won twice are asked once for a rating.
    if (hud.SelectedLevel >= 2 && Store().GetInt(Constant::RateUs, 0) == 0)
        prompt(hud.rateUs, &GamePlayHud::RateUsLater);
    Show(hud.CrowdSound, false);
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        sound->gp_Sound_Stop();
        sound->levelFail_Or_CompleteSound(sound->levelComplete);
    }
    // Free style pays what its goals earned and types out that reward; the other modes pay 1000
    // coins and type out the balance read after the payment.
    int amount = 0;
    if (mode == GameMode::FreeStyle) {
        const LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
        amount = task ? task->goals.EarnedReward : 0;
        Constant::AddCoins(amount);
    } else {
        Constant::AddCoins(1000);
        amount = Constant::GetCoins();
    }
    hud.startPrinting(std::to_string(amount), false);
    RunAds::ShowBigBannerRight();
    RunAds::DestroyTopBanner();
    co_await WaitRealSeconds(2.f);
    Show(hud.CrowdSound, true);
    co_await WaitRealSeconds(2.f);
    RunAds::Interstitial();
    co_await WaitUntil([&hud] { return !hud.readoutsTyping(); });
    // Looked up again because the queue may have gone during the waits.
    if (Kestrel::OverlayQueue* held = hud.prompts.get()) held->Hold(false);
}

void RunResult::OnNextPressed(GamePlayHud& hud) {
    // Next belongs to a won run.
    if (outcome_ != RunOutcome::Won) {
        Log::Warning("GamePlayHud: Next pressed before the level was won; ignored");
        return;
    }
    HudActions::Click();
    TimeScaleControl::Reset();
    Constant::Selected_Level = hud.SelectedLevel + 1;
    const int mode = Constant::modeID;
    std::string scene = Constant::CurrentScene;
    if (hud.SelectedLevel >= LevelFile::kLevelsPerMode) {
        // The mode's last level: on to the mode selection.
        Constant::Selected_Level = hud.SelectedLevel;
        Constant::Isnext = true;
        scene = Constant::HomeScreen;
    } else if (Constant::currentLevel < 5) {
        // Modes up to the stunt race raise their own counter and load the mode's scene; later
        // modes reload the running scene, which picks up the new Selected_Level.
        if (mode <= GameMode::StuntRace) {
            Constant::CurrentLevelOf(mode) += 1;
            scene = Constant::SceneOfMode(mode);
        } else {
            scene = SceneManager::activeSceneName();
        }
    } else {
        Constant::Isnext = true;
        scene = Constant::HomeScreen;
    }
    RunAds::HideBigBanner();
    // Checked last because it overrides the scene chosen above: a trial run goes to the home
    // screen, and clearing the flag makes that happen once.
    if (Store().GetInt(Constant::TrialLevel, 0) == 1) {
        Constant::Isnext = true;
        scene = Constant::HomeScreen;
        Store().SetInt(Constant::TrialLevel, 0);
    }
    HudActions::LeaveTo(scene);
}

// ---------------------------------------------------------------- losing

void RunResult::ShowFailedDialog(GamePlayHud& hud, RunHud::FailReason why) {
    if (outcome_ != RunOutcome::None) {
        Log::Info("GamePlayHud: the run already has its outcome; a later loss is ignored");
        return;
    }
    // In the deadly mode a failureCount of 0 becomes 1 and leaves one spare, 1 becomes 2 and
    // leaves none, and the next loss goes on to the failure dialog. outcome_ stays None on the
    // spare path, so the run can still be won. The limit here has to agree with kSpareTrucks.
    if (Constant::modeID == GameMode::Deadly && hud.failureCount <= 1) {
        ++hud.failureCount;
        ShowSpareTrucks(hud);
        hud.StartRoutine(RespawnAfterLoss(), "RespawnAfterLoss");
        return;
    }
    outcome_ = RunOutcome::Lost;
    if (Text* line = hud.failReasonText.get()) {
        const bool noSpares = Constant::modeID == GameMode::Deadly;
        switch (why) {
            case RunHud::FailReason::Wrecked:
                line->text(noSpares ? "Your truck is wrecked and no spare trucks are left."
                                    : "Your truck is wrecked. Try again!");
                break;
            case RunHud::FailReason::RivalFinishedFirst:
                line->text("Your rival reached the finish first. Try again!");
                break;
            case RunHud::FailReason::FellIntoPit:
                line->text(noSpares ? "Your truck fell into the pit and no spare trucks are left."
                                    : "Your truck fell into the pit. Try again!");
                break;
        }
    }
    hud.StartRoutine(FailureSequence(hud), "FailureSequence");
    HudActions::ShowRadar(hud, false);
}

void RunResult::ShowSpareTrucks(GamePlayHud& hud) {
    const int left = std::max(0, kSpareTrucks - hud.failureCount);
    if (Text* t = hud.spareTrucksText.get())
        t->text(left == 1 ? "1 SPARE TRUCK LEFT" : std::to_string(left) + " SPARE TRUCKS LEFT");
}

Routine RunResult::RespawnAfterLoss() {
    co_await WaitRealSeconds(2.f);
    // The run may have been decided during the two seconds, and then no truck must be brought in
    // over the result.
    if (outcome_ != RunOutcome::None) co_return;
    LevelLoader* loader = LevelLoader::Current();
    if (!loader) {
        Log::Warning("GamePlayHud: no level loader to bring a spare truck");
        co_return;
    }
    loader->SetCar();
    // The spare truck drives at once: no first input follows to release a frozen one.
    if (GameObject* car = LevelLoader::Player())
        if (auto* body = car->GetComponent<RigidBody>()) body->isKinematic(false);
}

// The dialog opens 2 seconds after the loss and the interstitial is asked for 2 seconds later.
// NextButton is switched off here because Next belongs to a win, where ResultStep switches it on.
Routine RunResult::FailureSequence(GamePlayHud& hud) {
    RunAds::ShowBigBannerRight();
    RunAds::DestroyTopBanner();
    co_await WaitSeconds(2.f);
    Show(hud.CrowdSound, false);
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        sound->gp_Sound_Stop();
        sound->levelFail_Or_CompleteSound(sound->levelFail);
    }
    if (Constant::modeID != GameMode::MudRace)
        HudActions::SendEvent("User_Failed_LevelNo_" + hud.levelNo + Constant::AnalyticsWord(Constant::modeID));
    Show(hud.NextButton, false);
    HideStartDialogs(hud);
    Show(hud.LevelFail, true);
    co_await WaitSeconds(2.f);
    Show(hud.CrowdSound, true);
    RunAds::Interstitial();
}

// Clearing outcome_ lets ShowFailedDialog accept a new loss. failureCount is not reset, so in the
// deadly mode that loss goes straight to the failure dialog, with no further spare truck.
void RunResult::Revive(GamePlayHud& hud) {
    Log::Info(" Event received : Rewarded Video Complete");
    if (outcome_ != RunOutcome::Lost) {
        Log::Info("GamePlayHud: nothing to revive");
        return;
    }
    // The revived truck can fail again.
    outcome_ = RunOutcome::None;
    if (GameObject* car = LevelLoader::Player())
        if (auto* health = car->GetComponent<HealthScript>()) health->reSpawnPlayerCar();
    hud.StartRoutine(HideFailAfterRevive(hud), "HideFailAfterRevive");
}

Routine RunResult::HideFailAfterRevive(GamePlayHud& hud) {
    co_await WaitSeconds(1.f);
    Show(hud.LevelFail, false);
}
