/*
 * Builds clips from raw samples, checking the format first and then mending the data, so the
 * caller gets a clip and never null.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    // The constructor is private, so make_shared could not call it. The clip is filled through
    // this non-const pointer and becomes const on return.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '" + clip->name_ + "': " + std::to_string(channels) +
                   " channels refused (mono or stereo only); the clip is empty");
        return clip;
    }
    if (frequency <= 0) {
        Log::Error("AudioClip '" + clip->name_ + "': sample rate " + std::to_string(frequency) +
                   " refused; the clip is empty");
        return clip;
    }
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Only stereo can leave a remainder: 7 samples lose one and become 3 frames. A mono count
    // always divides by 1.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Warning("AudioClip '" + clip->name_ + "': " + std::to_string(samples.size()) +
                     " samples is not a whole number of stereo frames; the last one is dropped");
        samples.pop_back();
    }
    int bad = 0;
    for (float& s : samples) {
        if (!std::isfinite(s)) {
            s = 0.0f;
            ++bad;
        }
    }
    if (bad > 0)
        Log::Warning("AudioClip '" + clip->name_ + "': " + std::to_string(bad) + " non-finite samples set to 0");
    // Counted before the move below, which takes the samples away.
    clip->frames_ = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    clip->data_ = std::move(samples);
    return clip;
}

}  // namespace engine
