#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
// Clips are immutable once made, so sources, one-shots and the library share them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound in memory: float PCM, mono or stereo (interleaved), at a fixed sample rate.
class AudioClip {
public:
    static constexpr int kDefaultFrequency = 44100;

    // Bad input (no name is fine, but channels other than 1 or 2, a non-positive rate, a
    // sample count that is not a whole number of frames, non-finite samples) is logged and
    // repaired: the clip is then empty or the bad samples are zero.
    static AudioClipPtr Create(std::string name, std::vector<float> samples, int channels = 1,
                               int frequency = kDefaultFrequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    int samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }
    // One channel of one frame; a mono clip answers the same value for both channels.
    float Sample(int frame, int channel) const {
        return data_[static_cast<std::size_t>(frame) * channels_ + (channels_ == 2 ? channel : 0)];
    }

private:
    AudioClip() = default;

    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = kDefaultFrequency;
    int frames_ = 0;
};

}  // namespace engine
