#include "driver/OutcomeReport.h"

#include "levelplay/GamePlayHud.h"
#include "platform/core/Log.h"

void OutcomeReport::Start() { StartRoutine(Report(), "OutcomeReport"); }

engine::Routine OutcomeReport::Report() {
    co_await engine::WaitRealSeconds(after);
    GamePlayHud* hud = GamePlayHud::Current();
    if (!hud) {
        engine::Log::Warning("OutcomeReport: no HUD to report to");
        co_return;
    }
    engine::Log::Info(win ? "OutcomeReport: reporting a win" : "OutcomeReport: reporting a loss");
    // A race with a rival (the death race, the mud race) is lost by the rival finishing first.
    const bool rivalRace = hud->SceneMode() == 2 || hud->SceneMode() == 4;
    if (win)
        hud->ShowLevelCompleteDialog();
    else
        hud->ShowFailedDialog(rivalRace ? RunHud::FailReason::RivalFinishedFirst : RunHud::FailReason::Wrecked);
}
