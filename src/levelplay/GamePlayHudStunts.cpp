// The free-style stunt panels of the HUD: air time, long jumps, flips and destruction
// points, the delayed awards with their count-up, and the objective checks.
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

// Positions in the HUD's FreeStyleStats list. The panels must be filled in this order, or a flip
// would open another stunt's panel.
constexpr int kFlipPanel = 0, kAirPanel = 1, kJumpPanel = 2, kDestructionPanel = 3;
constexpr float kAwardDelay = 5.f;
const char* const kOpenClip = "air time anim reverse";
const std::string kPointsKey = "FreeStylePoints";

// Returns null both for an index outside the list and for an entry whose object is gone, so
// callers make one null check.
GameObject* Panel(const GamePlayHud& hud, int index) {
    if (index < 0 || index >= static_cast<int>(hud.FreeStyleStats.size())) return nullptr;
    return hud.FreeStyleStats[index].get();
}

// Shows a stunt panel and plays its opening clip.
GameObject* OpenPanel(const GamePlayHud& hud, int index) {
    GameObject* panel = Panel(hud, index);
    if (!panel) return nullptr;
    panel->SetActive(true);
    // A panel without an Animation still opens and simply stays still. The component is enabled
    // before Play so that the clip can run.
    if (auto* anim = panel->GetComponent<Animation>()) {
        anim->enabled(true);
        anim->Play(kOpenClip);
    }
    return panel;
}

// Without a free-style task the goal reads as 0, so the count-up prints for example "200 / 0".
int PointsRequired() {
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    return task ? task->PointsRequired : 0;
}

// One objective step done; the last one wins the level.
void ObjectiveDone(GamePlayHud& hud) {
    // With no steps left, a late check stops here. Otherwise the counter would go below zero. From
    // 2, the first step leaves 1 and the second reaches 0, which opens the dialog a single time.
    if (Constant::LevelObjectives <= 0) return;
    if (--Constant::LevelObjectives == 0) hud.ShowLevelCompleteDialog();
}

}  // namespace

// May be called repeatedly during one jump: the open panel is the guard, so only the call that
// opens it sets `once`. That flag is what LandingRoutine later trades for one award.
void GamePlayHud::ShowAirTime() {
    GameObject* panel = Panel(*this, kAirPanel);
    if (!panel || panel->activeSelf()) return;
    OpenPanel(*this, kAirPanel);
    once = true;
    if (inAirTextAnimation) inAirTextAnimation->Play();
}

// The panel is left open here. LandingRoutine needs it for its second child, and a landing without
// an open panel starts nothing.
void GamePlayHud::DisableAirTime() {
    GameObject* panel = Panel(*this, kAirPanel);
    if (panel && panel->activeSelf()) StartRoutine(LandingRoutine(), "LandingRoutine");
}

// Runs one second after the landing. `once` is tested after the wait, so if several landings were
// reported for one flight, the first routine to wake takes the award and the rest skip it. The 200
// points are then booked after the further kAwardDelay, about 6 seconds after touchdown.
Routine GamePlayHud::LandingRoutine() {
    co_await WaitRealSeconds(1.f);
    GameObject* panel = Panel(*this, kAirPanel);
    if (once) {
        StartRoutine(CalculatePoints(200, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
        StartRoutine(CamShakingEffect(), "CamShakingEffect");
        once = false;
    }
    // GetChild(1) is the second child, so the panel needs at least two.
    if (panel && panel->transform().childCount() > 1) panel->transform().GetChild(1)->gameObject().SetActive(true);
}

// Starts three routines that run side by side: the shake, the 500 points after kAwardDelay, and
// the objective check after 2.2 seconds. The objective can therefore be counted before the points
// are.
void GamePlayHud::showflipStats() {
    GameObject* panel = OpenPanel(*this, kFlipPanel);
    StartRoutine(CamShakingEffect(), "CamShakingEffect");
    PrefStore& store = PrefStore::Instance();
    // The stored count starts at 0 when the key is missing. ResultReadouts::HitAnimation reads it
    // back as the number of hits in free style.
    store.SetInt(Constant::FlipCount, store.GetInt(Constant::FlipCount, 0) + 1);
    StartRoutine(CalculatePoints(500, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
    StartRoutine(FlipObjectiveCheck(), "FlipObjectiveCheck");
}

// Same course as a flip, but worth 300 points and with no stored count written here.
void GamePlayHud::showLongJumpStats() {
    GameObject* panel = OpenPanel(*this, kJumpPanel);
    StartRoutine(CamShakingEffect(), "CamShakingEffect");
    StartRoutine(CalculatePoints(300, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
    StartRoutine(JumpObjectiveCheck(), "JumpObjectiveCheck");
}

void GamePlayHud::showCarDestructionStats(int points) {
    // Set before the panel is opened, so that the opening already finds the new figure.
    if (DestructionPoint) DestructionPoint->TotalPoints = points;
    GameObject* panel = Panel(*this, kDestructionPanel);
    // Must be read before OpenPanel, which activates the panel and would make this true every
    // time.
    const bool wasOpen = panel && panel->activeInHierarchy();
    OpenPanel(*this, kDestructionPanel);
    // Already open: the count-up restarts for the new figure.
    if (wasOpen && DestructionPoint) DestructionPoint->Replay();
    StartRoutine(CalculatePoints(points, kAwardDelay, Handle<GameObject>(panel)), "CalculatePoints");
}

// Books an award after `time` seconds, then counts the shown total up to it in steps of ten. With
// 400 stored and 200 earned, 600 is stored at once and the text runs 400, 410 and so on to 600,
// which is 21 steps of at least 0.01 seconds. The points objective is tested one second after the
// count-up ends.
Routine GamePlayHud::CalculatePoints(int earnedPoints, float time, Handle<GameObject>) {
    co_await WaitRealSeconds(time);
    PrefStore& store = PrefStore::Instance();
    const float before = store.GetFloat(kPointsKey, 0.f);
    // Stored before the count-up, not after it. An award that lands during the animation then
    // reads a total that already holds this one and adds to it, instead of starting from the old
    // figure.
    store.SetFloat(kPointsKey, before + static_cast<float>(earnedPoints));
    TotalPoints = store.GetFloat(kPointsKey, 0.f);
    // A local copy, because another award can change TotalPoints while this routine is suspended,
    // and the loop needs a fixed end.
    const float target = TotalPoints;
    for (float i = before; i <= target; i += 10.f) {
        if (PointsText)
            PointsText->text(std::to_string(static_cast<long long>(i)) + " / " + std::to_string(PointsRequired()));
        co_await WaitRealSeconds(0.01f);
    }
    // Another award may have landed meanwhile: keep the larger total.
    if (store.GetFloat(kPointsKey, 0.f) < target) store.SetFloat(kPointsKey, target);
    co_await WaitRealSeconds(1.f);
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    // Clearing isPointLevel makes the goal count once. Later awards also have a total above
    // PointsRequired and would otherwise each take another step off LevelObjectives.
    if (task && task->isPointLevel && target >= static_cast<float>(task->PointsRequired)) {
        task->isPointLevel = false;
        ObjectiveDone(*this);
    }
}

// Every flip that still counts takes one step off LevelObjectives, not just the last. With
// FlipRequired at 3, the first two flips lower it to 2 and 1, the third clears isFlipLevel, and
// all three call ObjectiveDone. Further flips leave at the flag test. LevelObjectives therefore
// has to include each required flip.
Routine GamePlayHud::FlipObjectiveCheck() {
    co_await WaitRealSeconds(2.2f);
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    if (!task || !task->isFlipLevel) co_return;
    if (task->FlipRequired <= 1)
        task->isFlipLevel = false;
    else
        --task->FlipRequired;
    ObjectiveDone(*this);
}

// The jump counterpart of FlipObjectiveCheck, with its own flag and counter, so a level can ask
// for both and each stunt lowers only its own count.
Routine GamePlayHud::JumpObjectiveCheck() {
    co_await WaitRealSeconds(2.2f);
    LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
    if (!task || !task->IsJumpLevel) co_return;
    if (task->JumpRequired <= 1)
        task->IsJumpLevel = false;
    else
        --task->JumpRequired;
    ObjectiveDone(*this);
}

// Shakes the camera from 0.5 to 0.9 seconds after the stunt. CamShaking is tested again after the
// second wait because it may have gone in between. Low-end devices get the shake but no vibration.
Routine GamePlayHud::CamShakingEffect() {
    co_await WaitRealSeconds(0.5f);
    if (CamShaking) CamShaking->enabled(true);
    if (!QualityHandler::isLowEndDevice) DeviceActions::Vibrate();
    co_await WaitRealSeconds(0.4f);
    if (CamShaking) CamShaking->enabled(false);
}
