#pragma once

#include <functional>
#include <future>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class AudioListener;
class AudioSource;
class GameObject;
}  // namespace engine

// The game's one sound player for music and interface sounds. It lives for the whole run; a
// screen that brings its own copy loses the copy at the end of the frame. Four child objects
// carry one audio source each, and the child index is the channel, so a new sound on a
// channel cuts only that channel's previous sound.
class SoundManager_Script : public engine::Component {
public:
    static constexpr int kMusicChannel = 0;
    static constexpr int kEffectsChannel = 1;  // click, coins, power-up, boost, unlock
    static constexpr int kResultChannel = 2;   // level result jingle
    static constexpr int kWhooshChannel = 3;
    static constexpr int kChannelCount = 4;

    // Empty until the first sound player is created; callers skip the sound while it is.
    static inline engine::Handle<SoundManager_Script> _instance;

    // Optional: whatever shows the two volumes (a slider's value setter). Bind them to
    // handles, not raw widgets, so a widget that goes away is simply not updated.
    std::function<void(float)> volumeSlider;
    std::function<void(float)> musicSlider;

    engine::AudioClipPtr mmSound;  // menu music
    engine::AudioClipPtr gpSound;  // gameplay music
    engine::AudioClipPtr buttonClick;
    engine::AudioClipPtr levelFail;
    engine::AudioClipPtr levelComplete;
    engine::AudioClipPtr coins;
    engine::AudioClipPtr powersound;
    engine::AudioClipPtr levelunlockedSound;
    engine::AudioClipPtr whooshClip;
    engine::AudioClipPtr boostSound;

    void Awake() override;

    void playMusic_Sound(engine::AudioClipPtr temp, float volume);
    void gp_Sound_Stop();
    void gp_Sound_Resume();
    void buttonClickSound();
    void CoinAddupSound();
    void PowerUpSound();
    void BoostUpSound();
    void BoostUpSoundStop();
    void UnlockedSound();
    void levelFail_Or_CompleteSound(engine::AudioClipPtr temp);
    void Stop_levelFail_Or_CompleteSound();
    void WhooshSound();
    // Set-only properties bound to the volume sliders.
    void AudioListenerVolume(float value);
    void AudioListenerMusic(float value);

    // The channel's audio source, or nullptr (logged) when the designer left it out.
    engine::AudioSource* GetChannel(int channel) const;
    engine::AudioListener* GetListener() const;

    // Fills every clip field from the synthesized clip library.
    void AssignLibraryClips();
    // The same, with the synthesis on a worker thread so the first screen draws at once; the
    // fields are filled on the main loop once it is done (at once when nothing is left to make).
    void AssignLibraryClipsInBackground();
    // What a level or the sandbox can hear in its first seconds: this player's clips but the
    // menu music, the trucks' engine and the countdown.
    static const std::vector<std::string_view>& PlayClipNames();
    // For a screen that plays at once (a level, the sandbox): every clip it can hear is filled
    // now; the menu music, which only the menu plays, comes later, as above.
    void AssignLibraryClipsForPlay();
    // Whether every field is filled, the menu music included.
    bool clipsReady() const { return clipsReady_; }
    // Waits for the clips still being made on a worker and fills their fields.
    void WaitForClips();
    void Update() override;
    void OnDestroy() override;
    // Adds what a designer places with the sound player: the listener and the four channel
    // objects (music looping, nothing playing on its own).
    static void BuildChannels(engine::GameObject& root);

private:
    void PlayOn(int channel, const engine::AudioClipPtr& clip);
    void TakeLibraryClips(bool withMenuMusic);
    std::future<void> synthesis_;
    bool clipsReady_ = false;
};
