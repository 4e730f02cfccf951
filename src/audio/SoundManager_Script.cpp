/*
 * Plays music and interface sounds on child audio sources and fills the clip fields from the clip
 * library. Effects, whooshes and result jingles go through PlayOn, which obeys the sound switch,
 * while playMusic_Sound and gp_Sound_Resume drive the music channel directly and obey the music
 * switch. Clips may be synthesized on a worker whose future is kept in synthesis_: Update polls
 * it, WaitForClips blocks on it, and both end in AssignLibraryClips, so the fields are written by
 * the calling thread and not by the worker.
 */
#include "audio/SoundManager_Script.h"

#include <string>

#include "audio/ClipLibrary.h"
#include "audio/SoundLevels.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "progress/Constant.h"

using engine::AudioClipPtr;
using engine::AudioSource;

void SoundManager_Script::Awake() {
    if (!_instance) {
        _instance = this;
        // The one sound player of the run sets the mix up once for everything that sounds.
        SoundLevels::Apply();
    } else if (_instance.get() != this) {
        // The copy lives on until the end of the frame, so what follows still has to decide
        // whether it is marked persistent.
        Destroy(gameObject());
        // Keeping a doomed copy would carry its whole parent hierarchy into the persistent
        // scene; only a copy at the root is marked, as it takes nothing else along.
        if (gameObject().parent()) return;
    }
    DontDestroyOnLoad(gameObject());
}

AudioSource* SoundManager_Script::GetChannel(int channel) const {
    if (channel < 0 || channel >= transform().childCount()) {
        engine::Log::Warning("SoundManager_Script on '" + gameObject().name() + "': no channel " +
                             std::to_string(channel) + " (it has " + std::to_string(transform().childCount()) +
                             " child objects); the sound is skipped");
        return nullptr;
    }
    auto* source = transform().GetChild(channel)->GetComponent<AudioSource>();
    if (!source)
        engine::Log::Warning("SoundManager_Script on '" + gameObject().name() + "': channel " +
                             std::to_string(channel) + " has no audio source; the sound is skipped");
    return source;
}

engine::AudioListener* SoundManager_Script::GetListener() const { return GetComponent<engine::AudioListener>(); }

// GetSoundStatus() is true when sounds are off, hence the early return. A channel that is missing
// has already been logged by GetChannel and is skipped.
void SoundManager_Script::PlayOn(int channel, const AudioClipPtr& clip) {
    // The sound switch silences every effect and click.
    if (Constant::GetSoundStatus()) return;
    if (AudioSource* source = GetChannel(channel)) {
        source->clip(clip);
        source->Play();
    }
}

void SoundManager_Script::playMusic_Sound(AudioClipPtr temp, float volume) {
    if (AudioSource* source = GetChannel(kMusicChannel)) {
        source->clip(std::move(temp));
        // Set even with the music switched off, so that gp_Sound_Resume later starts the waiting
        // clip at the right level.
        source->volume(volume);
        // With the music switched off the clip waits on the channel for the switch.
        if (Constant::GetMusicStatus())
            source->Stop();
        else
            source->Play();
    }
}

void SoundManager_Script::gp_Sound_Stop() {
    if (AudioSource* source = GetChannel(kMusicChannel)) source->Stop();
}

// Plays whatever clip playMusic_Sound last left on the channel; as there, a true GetMusicStatus()
// means the music is off.
void SoundManager_Script::gp_Sound_Resume() {
    if (Constant::GetMusicStatus()) return;
    if (AudioSource* source = GetChannel(kMusicChannel)) source->Play();
}

void SoundManager_Script::buttonClickSound() { PlayOn(kEffectsChannel, buttonClick); }
void SoundManager_Script::CoinAddupSound() { PlayOn(kEffectsChannel, coins); }
void SoundManager_Script::PowerUpSound() { PlayOn(kEffectsChannel, powersound); }
void SoundManager_Script::BoostUpSound() { PlayOn(kEffectsChannel, boostSound); }

// Unlike PlayOn this does not ask the sound switch, so a boost sound already playing when the
// switch is turned off can still be stopped.
void SoundManager_Script::BoostUpSoundStop() {
    if (AudioSource* source = GetChannel(kEffectsChannel)) {
        source->clip(boostSound);
        source->Stop();
    }
}

void SoundManager_Script::UnlockedSound() { PlayOn(kEffectsChannel, levelunlockedSound); }

void SoundManager_Script::levelFail_Or_CompleteSound(AudioClipPtr temp) { PlayOn(kResultChannel, temp); }

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() {
    if (AudioSource* source = GetChannel(kResultChannel)) source->Stop();
}

void SoundManager_Script::WhooshSound() { PlayOn(kWhooshChannel, whooshClip); }

void SoundManager_Script::AudioListenerVolume(float value) {
    engine::AudioListener::volume(value);
    // Reads the level back from the listener, so the display shows what is in force and not merely
    // what was asked for.
    if (volumeSlider) volumeSlider(engine::AudioListener::volume());
}

void SoundManager_Script::AudioListenerMusic(float value) {
    if (AudioSource* source = GetChannel(kMusicChannel)) {
        source->volume(value);
        if (musicSlider) musicSlider(source->volume());
    }
}

void SoundManager_Script::AssignLibraryClipsInBackground() {
    if (ClipLibrary::AllCached()) {
        AssignLibraryClips();
        return;
    }
    // The future must be kept: one returned by std::async blocks in its destructor until the task
    // ends, so dropping it here would make this call wait for the whole synthesis.
    synthesis_ = std::async(std::launch::async, [] { ClipLibrary::Preload(); });
}

void SoundManager_Script::AssignLibraryClipsForPlay() {
    if (ClipLibrary::IsMade(ClipLibrary::kMenuMusic)) {
        AssignLibraryClips();
        return;
    }
    // Nothing plays the menu's music before the menu opens, and the menu waits for
    // clipsReady(): it is made on a worker while the rest are made here.
    synthesis_ = std::async(std::launch::async, [] { ClipLibrary::Get(ClipLibrary::kMenuMusic); });
    ClipLibrary::Prepare(PlayClipNames());
    // Leaves mmSound alone and clipsReady() false until the worker's result is collected by Update
    // or WaitForClips.
    TakeLibraryClips(false);
}

// Twelve names, of which TakeLibraryClips stores nine. The engine loop and the two countdown clips
// have no field here; they are listed so that they are prepared along with the others.
const std::vector<std::string_view>& SoundManager_Script::PlayClipNames() {
    static const std::vector<std::string_view> names = {
        ClipLibrary::kGameplayMusic, ClipLibrary::kButtonClick,   ClipLibrary::kLevelFail,
        ClipLibrary::kLevelComplete, ClipLibrary::kCoin,          ClipLibrary::kPowerUp,
        ClipLibrary::kUnlock,        ClipLibrary::kWhoosh,        ClipLibrary::kBoost,
        ClipLibrary::kEngineLoop,    ClipLibrary::kCountdownBeep, ClipLibrary::kCountdownGo};
    return names;
}

void SoundManager_Script::Update() {
    // A zero timeout only asks whether the worker is done, so no frame is held up. The future is
    // not valid when no worker was started or its result was already taken.
    if (!synthesis_.valid() || synthesis_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    WaitForClips();
}

void SoundManager_Script::WaitForClips() {
    if (!synthesis_.valid()) return;
    // get() also empties the future, so later calls of Update and WaitForClips return at once and
    // the fields are not filled again. An exception thrown on the worker comes out here.
    synthesis_.get();
    AssignLibraryClips();
}

void SoundManager_Script::OnDestroy() {
    // The worker only fills the library's cache; let it finish before the player goes.
    if (synthesis_.valid()) synthesis_.wait();
}

void SoundManager_Script::AssignLibraryClips() {
    // Made side by side: on a first start this is the longest wait before the first frame.
    std::vector<std::string_view> names = PlayClipNames();
    // The vector is a copy, so the shared list stays at twelve names while this one grows to
    // thirteen.
    names.push_back(ClipLibrary::kMenuMusic);
    ClipLibrary::Prepare(names);
    TakeLibraryClips(true);
}

// The caller prepares the clips first; withMenuMusic also becomes the new clipsReady() answer,
// since the menu music is the one clip that may come later.
void SoundManager_Script::TakeLibraryClips(bool withMenuMusic) {
    clipsReady_ = withMenuMusic;
    if (withMenuMusic) mmSound = ClipLibrary::Get(ClipLibrary::kMenuMusic);
    gpSound = ClipLibrary::Get(ClipLibrary::kGameplayMusic);
    buttonClick = ClipLibrary::Get(ClipLibrary::kButtonClick);
    levelFail = ClipLibrary::Get(ClipLibrary::kLevelFail);
    levelComplete = ClipLibrary::Get(ClipLibrary::kLevelComplete);
    coins = ClipLibrary::Get(ClipLibrary::kCoin);
    powersound = ClipLibrary::Get(ClipLibrary::kPowerUp);
    levelunlockedSound = ClipLibrary::Get(ClipLibrary::kUnlock);
    whooshClip = ClipLibrary::Get(ClipLibrary::kWhoosh);
    boostSound = ClipLibrary::Get(ClipLibrary::kBoost);
}

void SoundManager_Script::BuildChannels(engine::GameObject& root) {
    if (!root.GetComponent<engine::AudioListener>()) root.AddComponent<engine::AudioListener>();
    static const char* const kNames[kChannelCount] = {"Music", "Effects", "Result", "Whoosh"};
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // Children are made in channel order because GetChannel finds a source by child index:
        // "Effects" is made second and becomes child 1, which is kEffectsChannel. This needs a
        // root without children of its own, as earlier ones would shift the indices.
        auto& source = root.CreateChild(kNames[channel]).AddComponent<AudioSource>();
        source.playOnAwake(false);
        source.loop(channel == kMusicChannel);
        if (channel == kMusicChannel) source.bus(engine::AudioBus::Music);
        // Menu sounds go on over a paused game.
        source.ignoreListenerPause(true);
    }
}
