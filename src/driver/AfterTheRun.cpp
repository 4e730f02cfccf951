/*
 * Counts up a delay over repeated Step calls, then logs the result and, once only, quits, goes to
 * the next level or restarts.
 */
#include "driver/AfterTheRun.h"

#include "data/LevelFile.h"
#include "levelplay/GamePlayHud.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progress/Constant.h"

using namespace engine;

void AfterTheRun::Step(GamePlayHud& hud, const std::string& driver) {
    if (done_ || then == Then::Stay) return;
    // Unscaled time keeps the delay running while game time is stopped.
    since_ += Time::unscaledDeltaTime();
    if (since_ < delay) return;
    done_ = true;
    const bool won = hud.outcome() == GamePlayHud::Outcome::Won;
    Log::Info(driver + ": mode " + std::to_string(Constant::modeID) + " level " + std::to_string(hud.SelectedLevel) +
              (won ? " won" : " lost") + " after " + std::to_string(Time::time() - hud.gameStartTime) +
              " s of game time");
    // A win on level 10, the mode's last, restarts it just as a loss does.
    if (then == Then::Quit)
        App::RequestQuit();
    else if (won && hud.SelectedLevel < LevelFile::kLevelsPerMode)
        hud.OnNextPressed();
    else
        hud.OnRestartPressed();
}
