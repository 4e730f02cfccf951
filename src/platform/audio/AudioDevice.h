#pragma once

#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/audio/AudioRingBuffer.h"

namespace engine {

// SDL's audio output, fed through a ring buffer: the main thread writes what it mixed for
// each frame, SDL's thread reads it. Silence fills any gap.
class AudioDevice {
public:
    AudioDevice(int rate, int channels);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False with `error` filled when SDL has no device to give.
    bool Open(std::string& error);
    // False on a Linux machine with no sound card and no sound server, where probing the
    // drivers would only print the sound library's own complaints on the terminal.
    static bool MayHaveOutput();
    void Close();
    bool isOpen() const { return id_ != 0; }
    void Push(const float* interleaved, int frames);
    // Device callbacks that found less than they needed.
    int underruns() const { return underruns_.load(); }

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int len);

    int rate_;
    int channels_;
    SDL_AudioDeviceID id_ = 0;
    bool subsystemStarted_ = false;
    AudioRingBuffer ring_;
    std::atomic<int> underruns_{0};
};

}  // namespace engine
