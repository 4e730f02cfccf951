/*
 * Plays one main clip and a list of one-shots by stepping fractional positions through their
 * samples, resampling with linear interpolation. The mixer drives it: MixInto adds sound and moves
 * the voices on, while Advance does only the moving, and both finish voices by the same rule. The
 * control methods just change flags, positions and the one-shot list, which the next block picks
 * up. StartedSounding must follow any change that makes the source active, or the mixer's Advance
 * would not reach it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// Frames over which a change of gain is spread, so a volume slider does not click.
constexpr int kGainRampFrames = 128;

// Moves a voice on by `frames` output frames. Returns false when a non-looping voice ended.
bool AdvanceVoice(int length, double& position, double step, bool loop, int frames) {
    // An empty clip ends at once, which also keeps the fmod below from dividing by zero.
    if (length <= 0) return false;
    double end = position + step * frames;
    if (end >= length) {
        if (!loop) {
            position = 0.0;
            return false;
        }
        // The remainder copes with a jump over many loops, as when a long unheard stretch is
        // advanced in one call.
        end = std::fmod(end, static_cast<double>(length));
    }
    position = end;
    return true;
}

// Adds one voice to `out`. Returns false when a non-looping voice reached its end.
// Positions are computed as start + step × i so mixing and Advance agree exactly.
bool MixVoice(const AudioClip& c, double& position, double step, bool loop, float gainFrom, float gainTo,
              int rampFrames, float* out, int frames) {
    const int length = c.samples();
    if (length <= 0) return false;
    const double start = position;
    double base = 0.0;  // whole loops already played in this block
    const bool stereo = c.channels() == 2;
    const float* data = c.data().data();
    for (int i = 0; i < frames; ++i) {
        double p = start + step * i - base;
        // Reaching the end of a one-time clip leaves the rest of the block as it was. With length
        // 100, start 90 and step 1, frames 0 to 9 are added and frame 10 stops.
        if (p >= length) {
            if (!loop) {
                position = 0.0;
                return false;
            }
            // One step may cross several loops of a very short clip: with length 100 and p at 250,
            // base grows by 200 and p becomes 50.
            const double wraps = std::floor(p / length);
            base += wraps * length;
            p -= wraps * length;
        }
        const int i0 = static_cast<int>(p);
        const float frac = static_cast<float>(p - i0);
        int i1 = i0 + 1;
        // The last frame blends towards the first when looping, so the seam is interpolated too,
        // and towards silence otherwise.
        const bool hasNext = i1 < length || loop;
        if (i1 >= length) i1 = 0;
        // Counting from i + 1 makes the last ramp frame land exactly on gainTo. With rampFrames at
        // 0 the division is never reached.
        const float g =
            i < rampFrames ? gainFrom + (gainTo - gainFrom) * static_cast<float>(i + 1) / rampFrames : gainTo;
        if (stereo) {
            const float l0 = data[2 * i0], r0 = data[2 * i0 + 1];
            const float l1 = hasNext ? data[2 * i1] : 0.0f, r1 = hasNext ? data[2 * i1 + 1] : 0.0f;
            out[2 * i] += g * (l0 + (l1 - l0) * frac);
            out[2 * i + 1] += g * (r0 + (r1 - r0) * frac);
        } else {
            const float s0 = data[i0];
            const float s1 = hasNext ? data[i1] : 0.0f;
            const float v = g * (s0 + (s1 - s0) * frac);
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
    }
    // The stored position comes from the same sum Advance uses, not from the loop above, and this
    // also ends a clip whose last frame closed the block.
    return AdvanceVoice(length, position, step, loop, frames);
}

}  // namespace

AudioSource::~AudioSource() {
    if (mixer_) mixer_->Remove(*this);
}

// Setting the same clip again changes nothing, even in mid-play. A new one waits for Play, and
// one-shots ring on.
void AudioSource::clip(AudioClipPtr value) {
    if (value == clip_) return;
    if (playing_) {
        playing_ = paused_ = false;
    }
    position_ = 0.0;
    clip_ = std::move(value);
    clipFrequency_ = clip_ ? clip_->frequency() : 0;
    clipFrames_ = clip_ ? clip_->samples() : 0;
}

void AudioSource::volume(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': volume " + std::to_string(value) + " refused");
        return;
    }
    volume_ = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::pitch(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': pitch " + std::to_string(value) + " refused");
        return;
    }
    // Negative pitch becomes 0, which freezes the voices in place: they stay active but never
    // reach their end.
    pitch_ = std::clamp(value, 0.0f, kMaxPitch);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': Play with no clip");
        playing_ = paused_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    // A negative value means no block has been mixed yet, so the sound starts at its full gain
    // instead of ramping from the previous one.
    lastGain_ = -1.0f;
    StartedSounding();
}

// Does nothing while the source is disabled; the mixer's Add checks for activity when it
// registers.
void AudioSource::StartedSounding() {
    if (mixer_ && active()) mixer_->Sounds(*this);
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    position_ = 0.0;
    oneShots_.clear();
}

// Holds only the main clip; one-shots carry on.
void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

// The mixer may have dropped the source from its sounding list while it was paused, so it has to
// be announced again.
void AudioSource::UnPause() {
    paused_ = false;
    StartedSounding();
}

void AudioSource::PlayOneShot(AudioClipPtr shot, float volumeScale) {
    if (!shot) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': PlayOneShot with no clip");
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': one-shot volume " + std::to_string(volumeScale) +
                     " refused; using 1");
        volumeScale = 1.0f;
    }
    // A storm of one-shots loses its oldest rather than growing without bound.
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    // Read before shot is moved into the voice, after which it is empty.
    const int frequency = shot->frequency(), frames = shot->samples();
    oneShots_.push_back(Voice{std::move(shot), 0.0, volumeScale, frequency, frames});
    StartedSounding();
}

float AudioSource::time() const {
    if (!clip_ || clip_->frequency() <= 0) return 0.0f;
    return static_cast<float>(position_ / clip_->frequency());
}

void AudioSource::time(float seconds) {
    if (!clip_ || clip_->samples() == 0) return;
    if (!std::isfinite(seconds)) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': time " + std::to_string(seconds) + " refused");
        return;
    }
    const double frames = static_cast<double>(seconds) * clip_->frequency();
    // Stops at the last frame, since a position equal to the length counts as ended. In a
    // two-second clip at 44100 Hz, seeking to 5 s gives frame 88199. Play resets the position, so
    // a seek has to come after it.
    position_ = std::clamp(frames, 0.0, static_cast<double>(clip_->samples() - 1));
}

void AudioSource::OnEnable() {
    mixer_ = &Engine::Current().System<AudioMixer>();
    // Registration comes before Play so that StartedSounding has a mixer to tell.
    mixer_->Add(*this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Stopping discards positions and one-shots, so enabling the source again does not resume
    // them.
    Stop();
    if (mixer_) mixer_->Remove(*this);
    mixer_ = nullptr;
}

void AudioSource::MixInto(float* out, int frames, int outputRate, float mixGain) {
    if (playing_ && !paused_ && clip_) {
        const float gain = mute_ ? 0.0f : volume_ * mixGain;
        const float from = lastGain_ < 0.0f ? gain : lastGain_;
        // The ramp is cut to the block's length, so the new gain is fully reached by the time it
        // is remembered as the last one. Muting takes this path too: the gain slides to 0 while
        // the position keeps moving.
        const int ramp = from == gain ? 0 : std::min(frames, kGainRampFrames);
        lastGain_ = gain;
        if (!MixVoice(*clip_, position_, Step(clipFrequency_, outputRate), loop_, from, gain, ramp, out, frames))
            playing_ = false;
    }
    if (!oneShots_.empty()) {
        const float gain = mute_ ? 0.0f : volume_ * mixGain;
        // The predicate does the mixing as well as deciding which voices are finished. One-shots
        // keep no earlier gain, so a volume change reaches them without a ramp.
        std::erase_if(oneShots_, [&](Voice& v) {
            const float g = gain * v.scale;
            return !MixVoice(*v.clip, v.position, Step(v.frequency, outputRate), false, g, g, 0, out, frames);
        });
    }
}

// Uses the cached rates and lengths and leaves lastGain_ alone, so the next mixed block ramps from
// the last gain that was rendered.
void AudioSource::Advance(int frames, int outputRate) {
    if (playing_ && !paused_ && clip_) {
        if (!AdvanceVoice(clipFrames_, position_, Step(clipFrequency_, outputRate), loop_, frames)) playing_ = false;
    }
    std::erase_if(oneShots_, [&](Voice& v) {
        return !AdvanceVoice(v.frames, v.position, Step(v.frequency, outputRate), false, frames);
    });
}

}  // namespace engine
