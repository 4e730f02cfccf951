#pragma once

#include "platform/core/Routine.h"

namespace engine {
class RectTransform;
}
class GamePlayHud;

// The start of a level run and its pauses: the run state reset, the countdown with its
// cameras, the objective dialog, the first input that releases the truck, pause and resume,
// and the ways out of a paused run (restart, home).
class RunStart {
public:
    void Awake(GamePlayHud& hud);
    // The first enable builds the start: the countdown or the objective, by mode.
    void Create(GamePlayHud& hud);
    void Start(GamePlayHud& hud);
    void Update(GamePlayHud& hud);

    void CloseObjectiveDialog(GamePlayHud& hud);
    void OnInputDown(GamePlayHud& hud, engine::RectTransform& rect);
    void OnInputUp(engine::RectTransform& rect);
    void OnBackKey(GamePlayHud& hud);
    void OnPausePressed(GamePlayHud& hud);
    void OnResumePressed(GamePlayHud& hud);
    void OnRestartPressed(GamePlayHud& hud);
    void OnHomePressed(GamePlayHud& hud);

private:
    void ShowObjectiveDialog(GamePlayHud& hud);
    engine::Routine StartCountdown(GamePlayHud& hud);
    void FirstInput(GamePlayHud& hud);
    engine::Routine FirstInputRelease();

    bool created_ = false;
};
