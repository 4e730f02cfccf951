/*
 * Opens a panel for each stunt and pays its points a few seconds later. The Show methods start
 * routines on the HUD that overlap in time: a camera shake, the delayed payment with its count-up,
 * and for flips and jumps a check of the level's goals. The point total is kept in PrefStore and
 * the goals in the LevelTaskFreeStyle instance, so overlapping routines meet there. A finished
 * goal step lowers Constant::LevelObjectives, and the level complete dialog comes when it reaches
 * zero.
 */
#include "levelplay/StuntReadouts.h"

#include <string>

#include "combat/LevelTaskFreeStyle.h"
#include "combat/StatsPointsAnimHandler.h"
#include "levelplay/GamePlayHud.h"
#include "platform/core/Transform.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Text.h"
#include "presentation/CameraShake.h"
#include "progress/Constant.h"
#include "services/QualityHandler.h"

using namespace engine;

namespace {

// These are positions in hud.FreeStyleStats, so that list must be filled in this order. Panel
// returns null for an index beyond its end.
constexpr int kFlipPanel = 0, kAirPanel = 1, kJumpPanel = 2, kDestructionPanel = 3;
constexpr float kAwardDelay = 5.f;
const char* const kOpenClip = "air time anim reverse";

GameObject* Panel(const GamePlayHud& hud, int index) {
    if (index < 0 || index >= static_cast<int>(hud.FreeStyleStats.size())) return nullptr;
    return hud.FreeStyleStats[index].get();
}

// Shows a stunt panel and plays its opening clip.
GameObject* OpenPanel(const GamePlayHud& hud, int index) {
    GameObject* panel = Panel(hud, index);
    if (!panel) return nullptr;
    panel->SetActive(true);
    if (auto* anim = panel->GetComponent<Animation>()) {
        anim->enabled(true);
        anim->Play(kOpenClip);
    }
    return panel;
}

int PointsRequired() {
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    return task ? task->goals.PointsRequired : 0;
}

// One objective step done; the last one wins the level.
void ObjectiveDone(GamePlayHud& hud) {
    // A count already at zero is left alone, so a late step cannot bring up the dialog a second
    // time.
    if (Constant::LevelObjectives <= 0) return;
    if (--Constant::LevelObjectives == 0) hud.ShowLevelCompleteDialog();
}

}  // namespace

void StuntReadouts::ShowAirTime(GamePlayHud& hud) {
    GameObject* panel = Panel(hud, kAirPanel);
    // An active panel means this flight is already on show, so repeated calls do not restart the
    // clip.
    if (!panel || panel->activeSelf()) return;
    OpenPanel(hud, kAirPanel);
    // Marks a flight that is still to be paid. LandingRoutine pays it and clears the mark.
    hud.once = true;
    if (hud.inAirTextAnimation) hud.inAirTextAnimation->Play();
}

void StuntReadouts::DisableAirTime(GamePlayHud& hud) {
    GameObject* panel = Panel(hud, kAirPanel);
    if (panel && panel->activeSelf()) hud.StartRoutine(LandingRoutine(hud), "LandingRoutine");
}

Routine StuntReadouts::LandingRoutine(GamePlayHud& hud) {
    co_await WaitRealSeconds(1.f);
    GameObject* panel = Panel(hud, kAirPanel);
    // If two landing routines overlap, the first to wake takes the mark and the second pays
    // nothing.
    if (hud.once) {
        hud.StartRoutine(CalculatePoints(hud, 200, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
        hud.StartRoutine(CamShakingEffect(hud), "CamShakingEffect");
        hud.once = false;
    }
    if (panel && panel->transform().childCount() > 1) panel->transform().GetChild(1)->gameObject().SetActive(true);
}

void StuntReadouts::ShowFlipStats(GamePlayHud& hud) {
    GameObject* panel = OpenPanel(hud, kFlipPanel);
    hud.StartRoutine(CamShakingEffect(hud), "CamShakingEffect");
    PrefStore& store = PrefStore::Instance();
    store.SetInt(Constant::FlipCount, store.GetInt(Constant::FlipCount, 0) + 1);
    hud.StartRoutine(CalculatePoints(hud, 500, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
    hud.StartRoutine(FlipObjectiveCheck(hud), "FlipObjectiveCheck");
}

void StuntReadouts::ShowLongJumpStats(GamePlayHud& hud) {
    GameObject* panel = OpenPanel(hud, kJumpPanel);
    hud.StartRoutine(CamShakingEffect(hud), "CamShakingEffect");
    hud.StartRoutine(CalculatePoints(hud, 300, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
    hud.StartRoutine(JumpObjectiveCheck(hud), "JumpObjectiveCheck");
}

void StuntReadouts::ShowCarDestructionStats(GamePlayHud& hud, int points) {
    if (hud.DestructionPoint) hud.DestructionPoint->TotalPoints = points;
    GameObject* panel = Panel(hud, kDestructionPanel);
    // Must be read before OpenPanel, which activates the panel and would make a fresh opening look
    // like a repeat.
    const bool wasOpen = panel && panel->activeInHierarchy();
    OpenPanel(hud, kDestructionPanel);
    // Already open: the count-up restarts for the new figure.
    if (wasOpen && hud.DestructionPoint) hud.DestructionPoint->Replay();
    hud.StartRoutine(CalculatePoints(hud, points, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
}

// Adds the award to the stored total after the delay, then counts the text up from the old total
// in steps of 10. With 300 stored and 200 earned it writes 300, 310 and so on up to 500, which is
// 21 steps. The new total is stored before the counting starts, so an award that wakes in the
// meantime builds on it.
Routine StuntReadouts::CalculatePoints(GamePlayHud& hud, int earnedPoints, float time, Handle<GameObject>) {
    co_await WaitRealSeconds(time);
    PrefStore& store = PrefStore::Instance();
    const float before = store.GetFloat(Constant::FreeStylePoints, 0.f);
    store.SetFloat(Constant::FreeStylePoints, before + static_cast<float>(earnedPoints));
    hud.TotalPoints = store.GetFloat(Constant::FreeStylePoints, 0.f);
    const float target = hud.TotalPoints;
    for (float i = before; i <= target; i += 10.f) {
        if (hud.PointsText)
            hud.PointsText->text(std::to_string(static_cast<long long>(i)) + " / " + std::to_string(PointsRequired()));
        co_await WaitRealSeconds(0.01f);
    }
    // Another award may have landed meanwhile: keep the larger total.
    if (store.GetFloat(Constant::FreeStylePoints, 0.f) < target) store.SetFloat(Constant::FreeStylePoints, target);
    co_await WaitRealSeconds(1.f);
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    if (task && task->goals.isPointLevel && target >= static_cast<float>(task->goals.PointsRequired)) {
        // Cleared before the step is counted, so later awards, which are also above the required
        // points, do not count this goal again.
        task->goals.isPointLevel = false;
        ObjectiveDone(hud);
    }
}

// Each flip is one objective step. With FlipRequired at 3, the first two flips lower it to 2 and
// then 1, and the third clears isFlipLevel, so ObjectiveDone runs three times. LevelObjectives
// therefore has to count single flips, not the goal as a whole.
Routine StuntReadouts::FlipObjectiveCheck(GamePlayHud& hud) {
    co_await WaitRealSeconds(2.2f);
    // Looked up after the wait, because the level's task may have gone during it.
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    if (!task || !task->goals.isFlipLevel) co_return;
    if (task->goals.FlipRequired <= 1)
        task->goals.isFlipLevel = false;
    else
        --task->goals.FlipRequired;
    ObjectiveDone(hud);
}

// Counts as FlipObjectiveCheck does, with JumpRequired and IsJumpLevel: every jump is one step,
// and the last one clears the flag.
Routine StuntReadouts::JumpObjectiveCheck(GamePlayHud& hud) {
    co_await WaitRealSeconds(2.2f);
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    if (!task || !task->goals.IsJumpLevel) co_return;
    if (task->goals.JumpRequired <= 1)
        task->goals.IsJumpLevel = false;
    else
        --task->goals.JumpRequired;
    ObjectiveDone(hud);
}

// The shake lasts from 0.5 s to 0.9 s after the stunt. The handle is tested again after the second
// wait, since the shaker may be gone by then.
Routine StuntReadouts::CamShakingEffect(GamePlayHud& hud) {
    co_await WaitRealSeconds(0.5f);
    if (hud.CamShaking) hud.CamShaking->enabled(true);
    if (!QualityHandler::isLowEndDevice) DeviceActions::Vibrate();
    co_await WaitRealSeconds(0.4f);
    if (hud.CamShaking) hud.CamShaking->enabled(false);
}
