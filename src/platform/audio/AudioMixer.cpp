/*
 * Turns the time since the last LateUpdate into audio frames, then either renders them through Mix
 * or only moves the sources on through Advance. Mix walks sources_ and lets each running source
 * add itself to the buffer before the limiter and SoftClip shape the sum. Advance walks the
 * shorter sounding_ list and drops what has gone silent. Sources and listeners register themselves
 * through Add and Remove as raw pointers that the mixer does not own, so they must be removed
 * before they die.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

// Starts the count at the current clock, so the first LateUpdate owes only the time since
// construction.
AudioMixer::AudioMixer()
    : renderedFrames_(static_cast<std::int64_t>(std::floor(Time::realtimeAsDouble() * kOutputRate))) {}

AudioMixer::~AudioMixer() {
    // Sources outlive nothing here (objects die before systems), but be safe if one lingers.
    for (AudioSource* s : sources_) s->mixer_ = nullptr, s->sounding_ = false;
    sources_.clear();
    sounding_.clear();
}

// The curve leaves the knee with slope 1, so there is no corner where bending begins. For 0.95:
// room is 0.2, tanh(0.15 / 0.2) is about 0.635, and the result is 0.8 + 0.127, about 0.927.
float AudioMixer::SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kSoftClipKnee) return x;
    const float room = 1.0f - kSoftClipKnee;
    const float bent = kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room);
    return x < 0.0f ? -bent : bent;
}

void AudioMixer::listenerVolume(float value) {
    if (Refused("AudioListener volume", value)) return;
    listenerVolume_ = std::clamp(value, 0.0f, 1.0f);
}

// Has to run before the clamp, because std::clamp hands NaN straight through. A refused value
// leaves the old setting in place.
bool AudioMixer::Refused(const char* what, float value) {
    if (std::isfinite(value)) return false;
    Log::Warning(std::string(what) + " " + std::to_string(value) + " refused");
    return true;
}

void AudioMixer::busVolume(AudioBus bus, float value) {
    if (Refused("Audio bus volume", value)) return;
    buses_[Index(bus)].volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioMixer::busHeadroom(AudioBus bus, float value) {
    if (Refused("Audio bus headroom", value)) return;
    buses_[Index(bus)].headroom = std::clamp(value, 0.0f, 1.0f);
}

bool AudioMixer::Runs(const AudioSource& s) const {
    return s.active() && (!listenerPaused_ || s.ignoreListenerPause());
}

int AudioMixer::activeSourceCount() const {
    return static_cast<int>(
        std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s->active(); }));
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    if (listeners_.empty()) {
        // Nobody hears it, but time still passes for the sounds.
        if (!warnedNoListener_ && activeSourceCount() > 0) {
            Log::Warning("Sounds are playing but no AudioListener is enabled: the mix is silent");
            warnedNoListener_ = true;
        }
        Advance(frames);
        return;
    }
    // Arms the warning again, so losing the last listener later is reported once more.
    warnedNoListener_ = false;
    for (AudioSource* s : sources_)
        if (Runs(*s)) s->MixInto(out, frames, kOutputRate, listenerVolume_ * busGain(s->bus()));
    // The limiter goes first and leaves peaks at 0.95 at most, so SoftClip only has to bend the
    // range from 0.8 up to there.
    limiter_.Process(out, frames);
    for (int i = 0; i < frames * kChannels; ++i) out[i] = SoftClip(out[i]);
}

std::vector<float> AudioMixer::Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * kChannels);
    Mix(out.data(), frames);
    return out;
}

void AudioMixer::Advance(int frames) {
    // A source held by the listener pause is not moved but still counts as active, so it keeps its
    // place. One paused by itself with no one-shots leaves, and UnPause puts it back.
    std::erase_if(sounding_, [&](AudioSource* s) {
        if (Runs(*s)) s->Advance(frames, kOutputRate);
        if (s->active()) return false;
        s->sounding_ = false;
        return true;
    });
}

void AudioMixer::LateUpdate() {
    const auto target = static_cast<std::int64_t>(std::floor(Time::realtimeAsDouble() * kOutputRate));
    // Measuring against the absolute clock keeps rounding from piling up: at 306.25 output frames
    // per update, starting from zero, four updates get 306, 306, 306 and 307.
    std::int64_t due = target - renderedFrames_;
    renderedFrames_ = target;
    if (due <= 0) return;
    const bool heard = capture_ || deviceOpen();
    if (!heard) {
        // Headless: keep positions true to the clock without paying for a mix nobody hears.
        while (due > 0) {
            // The debt is 64-bit but Advance takes an int, so a long gap is paid off in pieces
            // that fit.
            const int chunk = static_cast<int>(std::min<std::int64_t>(due, 1 << 30));
            Advance(chunk);
            due -= chunk;
        }
        return;
    }
    const int render = static_cast<int>(std::min<std::int64_t>(due, kMaxRenderFrames));
    // The skipped part comes first, so what is rendered is the most recent stretch. After a
    // one-second stall, 33075 frames are skipped and the last 11025 are mixed.
    for (std::int64_t skip = due - render; skip > 0;) {
        const int chunk = static_cast<int>(std::min<std::int64_t>(skip, 1 << 30));
        Advance(chunk);
        skip -= chunk;
    }
    scratch_.resize(static_cast<std::size_t>(render) * kChannels);
    Mix(scratch_.data(), render);
    if (capture_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
    if (deviceOpen()) device_->Push(scratch_.data(), render);
}

bool AudioMixer::OpenDevice(bool headless) {
    if (deviceOpen()) return true;
    if (headless) {
        Log::Info("Audio: headless run, sounds go to the null device");
        return false;
    }
    auto device = std::make_unique<AudioDevice>(kOutputRate, kChannels);
    std::string error;
    if (!device->Open(error)) {
        Log::Warning("Audio: no output device could be opened (" + error + "); sounds go to the null device");
        return false;
    }
    // Stored only once it has opened, so a failed attempt leaves device_ empty and LateUpdate on
    // its silent path.
    device_ = std::move(device);
    Log::Info("Audio: output device open at " + std::to_string(kOutputRate) + " Hz stereo");
    return true;
}

void AudioMixer::CloseDevice() { device_.reset(); }

bool AudioMixer::deviceOpen() const { return device_ && device_->isOpen(); }

void AudioMixer::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
    // Catches a source that was given a clip or one-shot to play before it was registered, when it
    // had no mixer to tell.
    if (source.active()) Sounds(source);
}

void AudioMixer::Remove(AudioSource& source) {
    std::erase(sources_, &source);
    if (source.sounding_) std::erase(sounding_, &source);
    source.sounding_ = false;
}

// The flag mirrors membership of sounding_, which spares a search and keeps a source from being
// listed, and so moved on, twice.
void AudioMixer::Sounds(AudioSource& source) {
    if (source.sounding_) return;
    source.sounding_ = true;
    sounding_.push_back(&source);
}

void AudioMixer::Add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void AudioMixer::Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

}  // namespace engine
