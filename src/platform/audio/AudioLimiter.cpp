#include "platform/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {
// A frame that comes this close to the ceiling keeps the gain held: a steady tone, whose
// sampled peaks differ a little from cycle to cycle, then sits at one gain.
constexpr float kHoldZone = 0.9f;
}  // namespace

AudioLimiter::AudioLimiter(int rate, int channels)
    : channels_(std::max(channels, 1)),
      holdFrames_(static_cast<int>(kHoldSeconds * static_cast<float>(std::max(rate, 1)))),
      releaseStep_(std::pow(10.0f, kReleaseDecibelsPerSecond / 20.0f / static_cast<float>(std::max(rate, 1)))) {}

void AudioLimiter::Process(float* interleaved, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = interleaved + static_cast<std::ptrdiff_t>(f) * channels_;
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
        const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = std::min(gain_, need);  // down at once
        if (gain_ == 1.0f) continue;
        if (peak * gain_ >= kCeiling * kHoldZone) {
            hold_ = holdFrames_;
        } else if (hold_ > 0) {
            --hold_;
        } else {
            // Back up by a steady number of decibels per frame, ending at exactly 1.
            gain_ = std::min({gain_ * releaseStep_, need, 1.0f});
        }
        for (int c = 0; c < channels_; ++c) frame[c] *= gain_;
    }
}

}  // namespace engine
