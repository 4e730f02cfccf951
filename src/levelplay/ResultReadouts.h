#pragma once

#include <string>

#include "platform/core/Routine.h"

class GamePlayHud;

// The result dialog's read-outs, typed out one character at a time: the run's time, enemies
// or stunts, the coins, and the hits; and the coins each hit on an opponent pays.
class ResultReadouts {
public:
    // Starts the read-outs with `coins` as the cash figure; `instant` skips the pauses.
    // A later print replaces one still typing, so the last figure is the one left.
    void Print(GamePlayHud& hud, const std::string& coins, bool instant);
    bool Typing(const GamePlayHud& hud) const;
    engine::Routine StartTextAnimation(GamePlayHud& hud, std::string text, bool instant);
    engine::Routine HitAnimation(GamePlayHud& hud);
    // A hit on an opponent: its pop-up, then the coins.
    engine::Routine HitPoints(GamePlayHud& hud);

private:
    engine::RoutineHandle typing_{};
};
