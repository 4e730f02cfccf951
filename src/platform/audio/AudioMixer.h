#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioLimiter.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioDevice;

// Mixes every playing source into stereo float at 44100 Hz. Each frame it renders exactly the
// real time that passed (the engine's unscaled clock), so the mix is the same on every run and
// sounds go on while the game is paused by time scale. Without an output device (headless, or
// none would open) sources still advance but nothing is rendered, unless the mix is captured.
//
// A source sounds at its volume × its bus's gain × the listener volume. The sum goes through
// a limiter and a soft knee, so however many sources play at once it stays under full scale.
class AudioMixer : public EngineSystem {
public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kChannels = 2;
    // Most real time rendered in one frame; a longer frame skips ahead silently.
    static constexpr int kMaxRenderFrames = kOutputRate / 4;
    // Limited samples above this level are bent smoothly towards ±1: the loudest the mix
    // gets is SoftClip(AudioLimiter::kCeiling), about 0.93.
    static constexpr float kSoftClipKnee = 0.8f;

    AudioMixer();
    ~AudioMixer() override;
    // After everything that sets volumes and pitches for the frame.
    int order() const override { return 1000; }
    void LateUpdate() override;

    // Mixes `frames` stereo frames into `out` (overwriting it) and advances every source.
    void Mix(float* out, int frames);
    std::vector<float> Mix(int frames);
    static float SoftClip(float x);

    float listenerVolume() const { return listenerVolume_; }
    void listenerVolume(float value);
    bool listenerPaused() const { return listenerPaused_; }
    void listenerPaused(bool value) { listenerPaused_ = value; }

    // A bus's gain is its headroom (how far the mix sets the group below full scale, fixed
    // by the sound design) times its volume (the player's setting); both 0..1, 1 by default.
    float busVolume(AudioBus bus) const { return buses_[Index(bus)].volume; }
    void busVolume(AudioBus bus, float value);
    float busHeadroom(AudioBus bus) const { return buses_[Index(bus)].headroom; }
    void busHeadroom(AudioBus bus, float value);
    float busGain(AudioBus bus) const { return busVolume(bus) * busHeadroom(bus); }
    // 1 unless the limiter is holding a loud mix down.
    float limiterGain() const { return limiter_.gain(); }

    // Opens SDL's default output; on failure, or when `headless`, stays on the null device
    // and says so in one log line. Returns whether a real device is open.
    bool OpenDevice(bool headless = false);
    void CloseDevice();
    bool deviceOpen() const;

    // Keeps what each frame renders, device or not: the null device then holds what it would
    // have played (for checks that listen to the frame-driven mix).
    bool capture() const { return capture_; }
    void capture(bool value) { capture_ = value; }
    const std::vector<float>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }

    int sourceCount() const { return static_cast<int>(sources_.size()); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Sources with a clip or one-shot under way.
    int activeSourceCount() const;

    // Registration, by sources and listeners while they are enabled.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    // A registered source started to sound (a clip, a resume or a one-shot).
    void Sounds(AudioSource& source);

private:
    struct Bus {
        float volume = 1.0f;
        float headroom = 1.0f;
    };
    static int Index(AudioBus bus) { return static_cast<int>(bus); }
    static bool Refused(const char* what, float value);
    bool Runs(const AudioSource& source) const;
    void Advance(int frames);

    std::vector<AudioSource*> sources_;
    // The registered sources that may be sounding: moving time on walks only these. A source
    // that has fallen silent leaves at the next walk; each moves on by itself, so the order of
    // this list is of no account (the mix itself keeps to sources_).
    std::vector<AudioSource*> sounding_;
    std::vector<AudioListener*> listeners_;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    Bus buses_[kAudioBusCount];
    AudioLimiter limiter_{kOutputRate, kChannels};
    std::int64_t renderedFrames_ = 0;  // real time already mixed, in output frames
    std::unique_ptr<AudioDevice> device_;
    bool capture_ = false;
    std::vector<float> captured_;
    std::vector<float> scratch_;
    bool warnedNoListener_ = false;
};

}  // namespace engine
