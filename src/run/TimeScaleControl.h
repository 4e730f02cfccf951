#pragma once

#include "platform/core/Routine.h"

// The one owner of the time scale during a run. Pause wins over everything; effects that
// slow the game (the stunt camera, the race finish) ask for their scale here, and get it
// back when the game resumes instead of being overwritten by the resume or overwriting
// the pause.
class TimeScaleControl {
public:
    static constexpr float kPausedScale = 0.0001f;

    // A fresh run: scale 1, not paused, no effect.
    static void Reset();
    static void Pause();
    // Back to the effect's scale, or 1 when no effect holds one.
    static void Resume();
    static bool paused() { return paused_; }
    // An effect's scale; applied now unless paused, else on resume. 1 ends the effect.
    static void Request(float scale);
    static float requested() { return requested_; }
    // Waits `seconds` of real time that pass while the game is not paused: what follows a
    // slow-down (the race finish, the closing shot) holds while the player has paused.
    static engine::Routine WaitUnpausedRealSeconds(float seconds);

private:
    static inline bool paused_ = false;
    static inline float requested_ = 1.f;
};
