#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "progress/Constant.h"

namespace engine {
class AudioSource;
}

// A second, ID-based sound player with its own on/off keys. Nothing in the game calls it;
// a scene may bind its operations to controls.
class SoundManager : public engine::Component {
public:
    // Stored switches of this player (written, never read back).
    static inline const std::string& MusicStatus = Constant::MusicStatus;
    static inline const std::string& SoundStatus = Constant::SoundStatus;

    engine::AudioClipPtr levelSuccessSound;  // effect 1
    engine::AudioClipPtr levelFailSound;     // effect 2
    engine::AudioClipPtr levelFail2Sound;    // effect 39
    engine::AudioClipPtr buttonClickSound;   // effect 0
    engine::AudioClipPtr TypingSound;        // effect 44
    engine::AudioClipPtr menuMusic;          // music 0
    engine::AudioClipPtr gamePlayMusic;      // music 1

    engine::Handle<engine::AudioSource> SoundAudioSource;
    engine::Handle<engine::AudioSource> MusicAudioSource;

    std::int32_t mSoundPreviousID = 0;
    std::int32_t mSoundCurrentID = 0;

    void Start() override;

    void PlaySound(int pSoundID);
    void PlayMusic(int pMusicID);
    void StopMusic();
    void StopSound();
    void StartMusic();
    void StartSound();
    void changeVolume();
    // After pDelay seconds of game time, plays pSound on the audio source of Sound's object;
    // the fifth argument sets the volume.
    engine::Routine PlaySoundWithDelay(engine::Handle<engine::AudioSource> Sound, engine::AudioClipPtr pSound,
                                       float pDelay, bool pLooped, float pPitch);

    // Fills every clip field from the synthesized clip library.
    void AssignLibraryClips();
};
