#pragma once

#include "platform/core/Routine.h"
#include "run/RunHud.h"

class GamePlayHud;

enum class RunOutcome { None, Won, Lost };

// The end of a run and what it stores: the closing shot, stars, the highest open level,
// coins, the result and failure dialogs, the deadly mode's spare trucks, the revive, and
// Next from the result dialog. A run has one outcome; later reports are ignored.
class RunResult {
public:
    RunOutcome outcome() const { return outcome_; }
    // Stars for a run of `seconds` in `mode`; 0 for a mode that stores none.
    static int StarsFor(int mode, float seconds);

    void ShowLevelCompleteDialog(GamePlayHud& hud);
    void ShowLevelCompleteAfterPickup(GamePlayHud& hud);
    void ShowFailedDialog(GamePlayHud& hud, RunHud::FailReason why);
    // The whirlpool's read-out of the spare trucks left.
    static void ShowSpareTrucks(GamePlayHud& hud);
    // A revive paid by a rewarded video brings the wrecked truck back.
    void Revive(GamePlayHud& hud);
    void OnNextPressed(GamePlayHud& hud);

private:
    static void HideStartDialogs(GamePlayHud& hud);
    engine::Routine ClosingShot(GamePlayHud& hud);
    engine::Routine ResultStep(GamePlayHud& hud);
    engine::Routine FailureSequence(GamePlayHud& hud);
    engine::Routine RespawnAfterLoss();
    engine::Routine HideFailAfterRevive(GamePlayHud& hud);

    RunOutcome outcome_ = RunOutcome::None;
};
