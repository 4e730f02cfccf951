#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

// Samples handed from the main thread (which mixes in step with the engine clock) to the
// audio device's thread. A small mutex is enough: each side holds it for one memcpy.
class AudioRingBuffer {
public:
    explicit AudioRingBuffer(std::size_t capacity);

    // Appends samples; when full the oldest are dropped so latency stays bounded.
    // Returns how many old samples were dropped.
    std::size_t Write(const float* samples, std::size_t count);
    // Fills `out` with up to `count` samples; the rest is silence. Returns samples read.
    std::size_t Read(float* out, std::size_t count);
    std::size_t size() const;
    std::size_t capacity() const { return data_.size(); }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<float> data_;
    std::size_t head_ = 0;  // next sample to read
    std::size_t size_ = 0;
};

}  // namespace engine
