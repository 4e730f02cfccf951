#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

class GamePlayHud;

// The free-style stunt panels of the HUD: air time, long jumps, flips and destruction
// points, the delayed awards with their count-up, and the objective checks.
class StuntReadouts {
public:
    void ShowAirTime(GamePlayHud& hud);
    void DisableAirTime(GamePlayHud& hud);
    void ShowFlipStats(GamePlayHud& hud);
    void ShowLongJumpStats(GamePlayHud& hud);
    void ShowCarDestructionStats(GamePlayHud& hud, int points);
    engine::Routine CalculatePoints(GamePlayHud& hud, int earnedPoints, float time,
                                    engine::Handle<engine::GameObject> hideObject);
    engine::Routine FlipObjectiveCheck(GamePlayHud& hud);
    engine::Routine JumpObjectiveCheck(GamePlayHud& hud);
    engine::Routine CamShakingEffect(GamePlayHud& hud);

private:
    engine::Routine LandingRoutine(GamePlayHud& hud);
};
