/*
 * Holds a free-style level's goals and publishes how many steps they take. Configure has to fill
 * the goals before Start, which validates them, writes the count to Constant::LevelObjectives and
 * sets the HUD's points text.
 */
#include "combat/LevelTaskFreeStyle.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "run/RunHud.h"
#include "run/RunStage.h"

using namespace engine;

void LevelTaskFreeStyle::Awake() {
    if (!instance) instance = this;
}

void LevelTaskFreeStyle::OnDestroy() {
    // A second task never became instance, so its removal must leave the first one registered.
    if (instance.get() == this) instance = nullptr;
}

void LevelTaskFreeStyle::Configure(const LevelData::FreeStyleTask& task) { goals = task; }

// Points count as one step whatever the total, flips and jumps one each: a points level with 2
// flips and 3 jumps gives 1 + 2 + 3 = 6. Negative counts add nothing.
int LevelTaskFreeStyle::StepsOf(const LevelData::FreeStyleTask& t) {
    return (t.isPointLevel ? 1 : 0) + (t.isFlipLevel ? std::max(t.FlipRequired, 0) : 0) +
           (t.IsJumpLevel ? std::max(t.JumpRequired, 0) : 0);
}

// Reports the first fault found, in this order; error is left untouched when the goals pass.
bool LevelTaskFreeStyle::Validate(const LevelData::FreeStyleTask& t, std::string& error) {
    if (t.isPointLevel && t.PointsRequired <= 0)
        error = "PointsRequired must be above 0 for a points level";
    else if (t.isFlipLevel && t.FlipRequired <= 0)
        error = "FlipRequired must be above 0 for a flip level";
    else if (t.IsJumpLevel && t.JumpRequired <= 0)
        error = "JumpRequired must be above 0 for a jump level";
    else if (t.ObjectiveCount <= 0)
        error = "ObjectiveCount must be above 0";
    else if (t.ObjectiveCount != StepsOf(t))
        error = "ObjectiveCount " + std::to_string(t.ObjectiveCount) + " does not match the goals (" +
                std::to_string(StepsOf(t)) + ")";
    else if (t.EarnedReward < 0)
        error = "EarnedReward must not be negative";
    else
        return true;
    return false;
}

void LevelTaskFreeStyle::Start() {
    std::string error;
    if (!Validate(goals, error)) {
        // The loader refuses such levels; a task built by hand still must be winnable.
        Log::Error("LevelTaskFreeStyle on '" + gameObject().name() + "': " + error + "; counting the goals instead");
        goals.ObjectiveCount = std::max(StepsOf(goals), 0);
    }
    Constant::LevelObjectives = goals.ObjectiveCount;
    if (RunHud* hud = RunHud::current.get(); hud && hud->PointsText)
        hud->PointsText->text("0 / " + std::to_string(goals.PointsRequired));
    MainCamera = GameObject::FindWithTag("MainCamera");
    Canvas = GameObject::FindWithTag("Menu");
    StartRoutine(FindPlayer(), "FindPlayer");
}

Routine LevelTaskFreeStyle::FindPlayer() {
    co_await WaitSeconds(2.f);
    Player = RunStage::Player();
}
