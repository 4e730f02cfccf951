#pragma once

namespace engine {

// Holds an interleaved mix under a ceiling without squaring it off: the gain drops at once to
// what the loudest frame needs, holds there a moment and then comes back at a steady rate, so
// a burst of sources is turned down as a whole, all channels alike, without riding each wave.
// A mix that never reaches the ceiling passes untouched.
class AudioLimiter {
public:
    static constexpr float kCeiling = 0.95f;
    // Longer than one cycle of a 40 Hz note, so a steady loud tone is held at one gain rather
    // than pumped between its peaks.
    static constexpr float kHoldSeconds = 0.025f;
    static constexpr float kReleaseDecibelsPerSecond = 60.0f;

    AudioLimiter(int rate, int channels);

    void Process(float* interleaved, int frames);
    // 1 while nothing is held down.
    float gain() const { return gain_; }

private:
    int channels_;
    int holdFrames_;
    float releaseStep_;  // gain factor per frame on the way back
    float gain_ = 1.0f;
    int hold_ = 0;  // frames left before the gain may rise
};

}  // namespace engine
