/*
 * Plays effects and music by number through two audio sources, one for each kind. An effect
 * request picks a clip, loop flag and volume, then hands them to a routine that sets up the
 * effects source and starts it; music is started directly. The clip fields must be filled first,
 * by the scene or from the clip library, and the on/off operations write their switch to the
 * preference store and save it.
 */
#include "audio/SoundManager.h"

#include "audio/ClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::PrefStore;

void SoundManager::Start() {
    // Keeps this object alive when another scene is loaded.
    DontDestroyOnLoad(gameObject());
    PrefStore::Instance().Save();
}

void SoundManager::PlaySound(int pSoundID) {
    // The main menu's sound switch silences this player (but not the other one).
    if (Constant::GetSoundStatus()) return;
    // The history moves before the number is checked, so an unknown one is recorded too: after 2
    // and then 7, previous is 2 and current is 7, though 7 plays nothing. Requests dropped by the
    // switch above leave both untouched.
    mSoundPreviousID = mSoundCurrentID;
    mSoundCurrentID = pSoundID;
    AudioClipPtr clip;
    bool looped = false;
    float volume = 1.0f;
    switch (pSoundID) {
        case 0: clip = buttonClickSound, volume = 0.5f; break;
        case 1: clip = levelSuccessSound, looped = true; break;
        case 2: clip = levelFailSound; break;
        case 39: clip = levelFail2Sound; break;
        case 44: clip = TypingSound, volume = 0.5f; break;
        default: return;
    }
    StartRoutine(PlaySoundWithDelay(SoundAudioSource, std::move(clip), 0.0f, looped, volume), "PlaySoundWithDelay");
}

engine::Routine SoundManager::PlaySoundWithDelay(engine::Handle<AudioSource> Sound, AudioClipPtr pSound, float pDelay,
                                                 bool pLooped, float pPitch) {
    co_await engine::WaitSeconds(pDelay);
    // Checked after the wait, not before, since the source may be destroyed while the routine is
    // suspended.
    if (!Sound) {
        engine::Log::Warning("SoundManager on '" + gameObject().name() + "': no effects source; the sound is skipped");
        co_return;
    }
    AudioSource* source = Sound->gameObject().GetComponent<AudioSource>();
    source->clip(std::move(pSound));
    // Loop and volume are set on every play because all effects share this source; otherwise the
    // looping of effect 1 would carry over to the next sound.
    source->loop(pLooped);
    source->volume(pPitch);
    source->Play();
}

void SoundManager::PlayMusic(int pMusicID) {
    // Any other number leaves the current music as it is.
    if (pMusicID != 0 && pMusicID != 1) return;
    AudioSource* source = MusicAudioSource.get();
    if (!source) {
        engine::Log::Warning("SoundManager on '" + gameObject().name() + "': no music source; the music is skipped");
        return;
    }
    source->mute(false);
    source->volume(1.0f);
    source->clip(pMusicID == 1 ? gamePlayMusic : menuMusic);
    source->Play();
}

void SoundManager::StopMusic() {
    // Only the switch is recorded: the music keeps playing.
    PrefStore::Instance().SetInt(MusicStatus, 1);
    PrefStore::Instance().Save();
}

void SoundManager::StartMusic() {
    if (AudioSource* source = MusicAudioSource.get()) {
        // Plays whatever clip the source already holds; choosing one is the job of PlayMusic. The
        // switch below is written as on (0) even when there is no source.
        source->Play();
    } else {
        engine::Log::Warning("SoundManager on '" + gameObject().name() + "': no music source to start");
    }
    PrefStore::Instance().SetInt(MusicStatus, 0);
    PrefStore::Instance().Save();
}

void SoundManager::StopSound() {
    // In both switches 1 means off and 0 means on. A sound already playing is not touched here.
    PrefStore::Instance().SetInt(SoundStatus, 1);
    PrefStore::Instance().Save();
}

void SoundManager::StartSound() {
    PrefStore::Instance().SetInt(SoundStatus, 0);
    PrefStore::Instance().Save();
}

void SoundManager::changeVolume() { PrefStore::Instance().Save(); }

// Clips not made yet are synthesised during these calls, so the first run can take noticeably
// longer than later ones.
void SoundManager::AssignLibraryClips() {
    levelSuccessSound = ClipLibrary::Get(ClipLibrary::kLevelComplete);
    levelFailSound = ClipLibrary::Get(ClipLibrary::kLevelFail);
    levelFail2Sound = ClipLibrary::Get(ClipLibrary::kLevelFail2);
    buttonClickSound = ClipLibrary::Get(ClipLibrary::kButtonClick);
    TypingSound = ClipLibrary::Get(ClipLibrary::kTyping);
    menuMusic = ClipLibrary::Get(ClipLibrary::kMenuMusic);
    gamePlayMusic = ClipLibrary::Get(ClipLibrary::kGameplayMusic);
}
