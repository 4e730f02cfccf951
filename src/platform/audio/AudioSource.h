#pragma once

#include <vector>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioMixer;

// Plays one clip at a time (Play cuts only this source's own sound) and any number of
// layered one-shots. Playback follows real time, so sounds go on while the game is paused.
class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 3.0f;
    static constexpr int kMaxOneShots = 16;

    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops what this source was playing, as a new tape would.
    void clip(AudioClipPtr value);
    bool loop() const { return loop_; }
    void loop(bool value) { loop_ = value; }
    float volume() const { return volume_; }
    void volume(float value);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void pitch(float value);  // clamped to 0..kMaxPitch; 1 is the clip's own speed
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool value) { playOnAwake_ = value; }
    bool mute() const { return mute_; }
    void mute(bool value) { mute_ = value; }
    // The mixer's group this source plays through (its level is the group's, times its own).
    AudioBus bus() const { return bus_; }
    void bus(AudioBus value) { bus_ = value; }
    // Keeps playing while AudioListener::pause is set (menu sounds over a paused game).
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void ignoreListenerPause(bool value) { ignoreListenerPause_ = value; }

    // Starts the clip from its beginning.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Layers a clip over whatever plays, at volume × volumeScale; it does not loop.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // The clip is playing (not paused, not finished).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float time() const;
    void time(float seconds);
    int timeSamples() const { return static_cast<int>(position_); }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;

    struct Voice {
        AudioClipPtr clip;
        double position = 0.0;  // in clip frames
        float scale = 1.0f;
        // The clip's own rate and length, so that moving a voice on reads nothing but the voice.
        int frequency = 0;
        int frames = 0;
    };

    // Adds `frames` stereo frames of this source at the output rate into `out`.
    void MixInto(float* out, int frames, int outputRate, float mixGain);
    // Moves every voice on as if `frames` had been mixed.
    void Advance(int frames, int outputRate);
    bool active() const { return (playing_ && !paused_) || !oneShots_.empty(); }
    // Tells the mixer, once this source sounds, that time must move it on.
    void StartedSounding();
    double Step(int frequency, int outputRate) const { return static_cast<double>(pitch_) * frequency / outputRate; }

    AudioClipPtr clip_;
    int clipFrequency_ = 0, clipFrames_ = 0;  // clip_'s, kept beside it (see Voice)
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;
    bool mute_ = false;
    bool ignoreListenerPause_ = false;
    AudioBus bus_ = AudioBus::Effects;

    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;
    float lastGain_ = -1.0f;  // gain of the last mixed block, to ramp changes without clicks
    std::vector<Voice> oneShots_;
    AudioMixer* mixer_ = nullptr;  // set while registered (enabled and active)
    bool sounding_ = false;        // on the mixer's list of sources that may be sounding
};

}  // namespace engine
