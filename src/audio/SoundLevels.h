#pragma once

#include "platform/audio/AudioBus.h"

// The levels the game's sounds are mixed at: the headroom of each of the mixer's buses,
// fixed by the sound design, and the player's two volume settings on top of it.
class SoundLevels {
public:
    // Clips peak between 0.4 and 0.85; the loudest moment of a run, a countdown beep over
    // the music and an engine, must stay under -9 dBFS in any 100 ms. Music keeps most of its
    // level, the effects give up about 5 dB.
    static constexpr float kEffectsHeadroom = 0.56f;
    static constexpr float kMusicHeadroom = 0.85f;

    // Sets the running mixer's buses from the headroom and the stored volumes.
    static void Apply();
    // The stored volume of a bus, 0..1; absent or unreadable it is 1.
    static float Volume(engine::AudioBus bus);
    // Stores the volume (clamped to 0..1; a value that is not a number is refused with a log
    // line) and applies it at once.
    static void SetVolume(engine::AudioBus bus, float value);
};
