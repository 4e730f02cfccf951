/*
 * Carries floats from a writer to a reader through a fixed ring: head_ is where the oldest one
 * lies, size_ is how many are held, and the write position is derived from both. Write, Read, size
 * and Clear each hold the same mutex throughout, so none of them sees one index changed without
 * the other. Neither Write nor Read waits for room or data.
 */
#include "platform/audio/AudioRingBuffer.h"

#include <algorithm>

namespace engine {

// At least one slot, as the positions are taken modulo the size.
AudioRingBuffer::AudioRingBuffer(std::size_t capacity) : data_(std::max<std::size_t>(capacity, 1)) {}

std::size_t AudioRingBuffer::Write(const float* samples, std::size_t count) {
    std::lock_guard lock(mutex_);
    const std::size_t cap = data_.size();
    std::size_t dropped = 0;
    if (count > cap) {  // only the newest part can fit
        dropped += count - cap;
        samples += count - cap;
        count = cap;
    }
    if (size_ + count > cap) {
        // With cap 8, head_ 6, size_ 7 and count 3, over is 2: head_ moves to 0 and size_ to 5,
        // which leaves room for exactly 3.
        const std::size_t over = size_ + count - cap;
        head_ = (head_ + over) % cap;
        size_ -= over;
        dropped += over;
    }
    std::size_t tail = (head_ + size_) % cap;
    for (std::size_t done = 0; done < count;) {
        const std::size_t chunk = std::min(count - done, cap - tail);
        std::copy_n(samples + done, chunk, data_.begin() + static_cast<std::ptrdiff_t>(tail));
        done += chunk;
        tail = (tail + chunk) % cap;
    }
    size_ += count;
    return dropped;
}

std::size_t AudioRingBuffer::Read(float* out, std::size_t count) {
    std::lock_guard lock(mutex_);
    const std::size_t cap = data_.size();
    const std::size_t n = std::min(count, size_);
    for (std::size_t done = 0; done < n;) {
        const std::size_t chunk = std::min(n - done, cap - head_);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(head_), chunk, out + done);
        done += chunk;
        head_ = (head_ + chunk) % cap;
    }
    size_ -= n;
    std::fill(out + n, out + count, 0.0f);
    return n;
}

std::size_t AudioRingBuffer::size() const {
    std::lock_guard lock(mutex_);
    return size_;
}

void AudioRingBuffer::Clear() {
    std::lock_guard lock(mutex_);
    head_ = size_ = 0;
}

}  // namespace engine
