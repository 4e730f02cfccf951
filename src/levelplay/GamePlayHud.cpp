/*
 * Receives lifecycle events, button presses and reports from the run, and hands most of them to
 * the parts it holds by value. Nearly every such call passes the HUD itself, so the parts work on
 * its handles and counters. OnEnable publishes it as `current`, which is how Current() finds it.
 * The mirror toggle, the rating answers, the truck's reset and the health bar are handled here
 * directly.
 */
#include "levelplay/GamePlayHud.h"

#include <string>
#include <utility>

#include "combat/HealthScript.h"
#include "combat/LevelBaseTask.h"
#include "combat/ResetManager.h"
#include "levelplay/HudActions.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/DeviceActions.h"
#include "platform/ui/Image.h"
#include "progress/Constant.h"

using namespace engine;

// ---------------------------------------------------------------- lifecycle

void GamePlayHud::Awake() {
    // A queue set by the designer is kept; otherwise one is added to this same object. Either way
    // `prompts` is filled before the start part's own Awake runs.
    if (!prompts) prompts = &gameObject().AddComponent<Kestrel::OverlayQueue>();
    start_.Awake(*this);
}

void GamePlayHud::OnEnable() {
    // Published first, so code run by the two calls below can already reach this HUD through
    // Current().
    current = this;
    ads_.Subscribe(*this);
    start_.Create(*this);
}

void GamePlayHud::OnDisable() {
    ads_.Unsubscribe();
    RunAds::HideBigBanner();
}

void GamePlayHud::Start() { start_.Start(*this); }

void GamePlayHud::Update() { start_.Update(*this); }

int GamePlayHud::SceneMode() const {
    const LevelLoader* loader = LevelLoader::Current();
    return loader ? loader->modeID : Constant::modeID;
}

LevelBaseTask* GamePlayHud::LevelTask() {
    LevelLoader* loader = LevelLoader::Current();
    // The chain can stop at any step: no loader, no level object, or a level object without the
    // task component all end in null, so callers must test the result.
    GameObject* level = loader ? loader->levelObject.get() : nullptr;
    return level ? level->GetComponent<LevelBaseTask>() : nullptr;
}

// ---------------------------------------------------------------- start, pause, the ways out

void GamePlayHud::CloseObjectiveDialog() { start_.CloseObjectiveDialog(*this); }
void GamePlayHud::OnInputDown(RectTransform& rect) { start_.OnInputDown(*this, rect); }
void GamePlayHud::OnInputUp(RectTransform& rect) { start_.OnInputUp(rect); }
void GamePlayHud::OnBackKey() { start_.OnBackKey(*this); }
void GamePlayHud::OnPausePressed() { start_.OnPausePressed(*this); }
void GamePlayHud::OnResumePressed() { start_.OnResumePressed(*this); }
void GamePlayHud::OnRestartPressed() { start_.OnRestartPressed(*this); }
void GamePlayHud::OnHomePressed() { start_.OnHomePressed(*this); }
void GamePlayHud::OnNextPressed() { result_.OnNextPressed(*this); }

// ---------------------------------------------------------------- the end of the run

void GamePlayHud::ShowLevelCompleteDialog() { result_.ShowLevelCompleteDialog(*this); }
void GamePlayHud::ShowLevelCompleteAfterPickup() { result_.ShowLevelCompleteAfterPickup(*this); }
void GamePlayHud::ShowFailedDialog(FailReason why) { result_.ShowFailedDialog(*this, why); }
void GamePlayHud::onRewardedVideoCompleted() { result_.Revive(*this); }

// ---------------------------------------------------------------- rewarded videos

void GamePlayHud::WatchVideoPressed() { ads_.WatchVideoPressed(*this); }
void GamePlayHud::TryFreeTruck() { ads_.TryFreeTruck(*this); }
void GamePlayHud::ReviveVideoPressed() { ads_.ReviveVideoPressed(); }
void GamePlayHud::RewardedVideoComplete(int request) { ads_.RewardedVideoComplete(*this, request); }

// ---------------------------------------------------------------- read-outs and hits

void GamePlayHud::startPrinting(const std::string& text, bool instant) { readouts_.Print(*this, text, instant); }
Routine GamePlayHud::StartTextAnimation(std::string text, bool instant) {
    return readouts_.StartTextAnimation(*this, std::move(text), instant);
}
Routine GamePlayHud::HitAnimation() { return readouts_.HitAnimation(*this); }
Routine GamePlayHud::Hit_Points() { return readouts_.HitPoints(*this); }
// Starts the routine on this HUD and returns at once, while a caller of Hit_Points gets the
// routine and has to run it itself.
void GamePlayHud::Extra_Points() { StartRoutine(Hit_Points(), "Hit_Points"); }

// ---------------------------------------------------------------- stunts (free style)

void GamePlayHud::ShowAirTime() { stunts_.ShowAirTime(*this); }
void GamePlayHud::DisableAirTime() { stunts_.DisableAirTime(*this); }
void GamePlayHud::showflipStats() { stunts_.ShowFlipStats(*this); }
void GamePlayHud::showLongJumpStats() { stunts_.ShowLongJumpStats(*this); }
void GamePlayHud::showCarDestructionStats(int points) { stunts_.ShowCarDestructionStats(*this, points); }
Routine GamePlayHud::CalculatePoints(int earnedPoints, float time, Handle<GameObject> HideObject) {
    return stunts_.CalculatePoints(*this, earnedPoints, time, std::move(HideObject));
}
Routine GamePlayHud::FlipObjectiveCheck() { return stunts_.FlipObjectiveCheck(*this); }
Routine GamePlayHud::JumpObjectiveCheck() { return stunts_.JumpObjectiveCheck(*this); }
Routine GamePlayHud::CamShakingEffect() { return stunts_.CamShakingEffect(*this); }

// ---------------------------------------------------------------- mirror, rating, reset, health

void GamePlayHud::OnBackCameraPressed() {
    if (GameObject* car = LevelLoader::Player())
        if (auto* health = car->GetComponent<HealthScript>()) health->OnBackCamera();
    // Both buttons are set from the old value, and the flag flips last. From false, the first
    // press hides BackMirrorButton, shows the transparent one and leaves the flag true; the next
    // press undoes all three. Without a truck the buttons still swap.
    HudActions::Show(BackMirrorButton, isBackMirror);
    HudActions::Show(BackMirrorButtonTransparent, !isBackMirror);
    isBackMirror = !isBackMirror;
}

void GamePlayHud::RateUs() {
    HudActions::SendEvent("RateUs_GamPlay_Yes");
    HudActions::Click();
    HudActions::Show(rateUs, false);
    // Stored before the store page opens, because the player may leave the game there and not come
    // back.
    Constant::SetRateUsStatus(1);
    DeviceActions::OpenURL(Constant::StorePageUrl());
}

void GamePlayHud::RateUsLater() {
    HudActions::SendEvent("RateUs_GamPlay_No");
    HudActions::Click();
    HudActions::Show(rateUs, false);
    // The same status as for a yes, so the stored value can't tell the two answers apart; only the
    // events do.
    Constant::SetRateUsStatus(1);
}

void GamePlayHud::CloseLevelUpDialog() {
    HudActions::Click();
    HudActions::Show(LevelupDialog, false);
}

void GamePlayHud::Reset() {
    GameObject* car = LevelLoader::Player();
    if (!car) return;
    auto* body = car->GetComponent<RigidBody>();
    // Kinematic while the truck is moved, so that physics does not act on it between the old place
    // and the new one.
    if (body) body->isKinematic(true);
    Vector3 at;
    if (ResetManager* checkpoint = ResetManager::instance.get())
        at = checkpoint->transform().position();
    else if (LevelLoader* loader = LevelLoader::Current())
        at = loader->GetPlayerPosition();
    car->transform().position(at);
    // The identity, with w first: however the truck had rolled, it ends level with the world axes.
    // The checkpoint gives only a position, not a heading.
    car->transform().rotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    if (body) {
        // Dynamic again before the speeds are cleared. Without the two zeroes the truck could
        // carry the motion it had before the reset away from its new place.
        body->isKinematic(false);
        body->velocity(Vector3(0.f));
        body->angularVelocity(Vector3(0.f));
    }
}

void GamePlayHud::UpdateHealth(float health) {
    // Passed on with no scaling or clamping here, so callers give a fill amount for the bar, not a
    // count of health points.
    if (Image* bar = HealthBar.get()) bar->fillAmount(health);
}
