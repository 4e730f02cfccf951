/*
 * Each drawn frame works out the status line from the mode, the level's task and the HUD's clock,
 * and hands it to the label only when one of those figures differs from the last one written.
 */
#include "levelplay/RunInfo.h"

#include <cstdio>

#include "combat/LevelBaseTask.h"
#include "levelplay/GamePlayHud.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"

// Figures below zero read as 0 and part seconds are cut off: 125.7 seconds gives TIME 02:05. Free
// style gets an empty line.
std::string RunInfo::Describe(int mode, int opponentsLeft, int wave, int waves, float seconds) {
    char buf[96];
    if (mode == GameMode::Derby || mode == GameMode::Deadly) {
        std::snprintf(buf, sizeof buf, "WAVE %d/%d   OPPONENTS LEFT %d", wave, waves,
                      opponentsLeft < 0 ? 0 : opponentsLeft);
    } else if (mode == GameMode::FreeStyle) {
        return {};
    } else {
        const int s = seconds < 0.f ? 0 : static_cast<int>(seconds);
        std::snprintf(buf, sizeof buf, "TIME %02d:%02d", s / 60, s % 60);
    }
    return buf;
}

// Only seen: frames nobody sees skip the line, and the next drawn frame writes it afresh.
void RunInfo::Awake() { OnlyInDrawnFrames(FramePhase::Update); }

void RunInfo::Update() {
    engine::Text* text = label.get();
    const GamePlayHud* hud = GamePlayHud::Current();
    if (!text || !hud) return;
    int wave = 1, waves = 1;
    if (const LevelBaseTask* task = GamePlayHud::LevelTask()) {
        // index counts from 0 and the total is index plus EnemyWaves, so index 1 with EnemyWaves 2
        // reads WAVE 2/3.
        wave = task->index + 1;
        waves = task->index + task->EnemyWaves;
    }
    // The clock stops with the run's outcome.
    const float seconds = !hud->isCloseObjective                         ? 0.f
                          : hud->outcome() == GamePlayHud::Outcome::None ? engine::Time::time() - hud->gameStartTime
                                                                         : hud->timeDuration;
    // Time is compared in whole seconds, so the running clock rewrites the line about once a
    // second, not each frame.
    const int mode = Constant::modeID, left = Constant::EnemyTaskLevelBase, second = static_cast<int>(seconds);
    if (mode == mode_ && left == left_ && wave == wave_ && waves == waves_ && second == second_) return;
    mode_ = mode, left_ = left, wave_ = wave, waves_ = waves, second_ = second;
    text->text(Describe(mode, left, wave, waves, seconds));
}
