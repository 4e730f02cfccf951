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
    if (win)
        hud->ShowLevelCompleteDialog();
    else
        hud->ShowFailedDialog();
}
