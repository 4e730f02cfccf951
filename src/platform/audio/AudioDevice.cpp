/*
 * Opens SDL's audio output and joins the thread that mixes to the one that plays. Push writes
 * interleaved floats into the ring buffer and Callback, run on SDL's thread, takes them out. Open
 * primes the ring before it starts playback, and Close stops the device before it clears the ring,
 * so neither of those steps competes with the callback.
 */
#include "platform/audio/AudioDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

namespace {
constexpr int kDeviceFrames = 1024;
}

// Half a second of room: a long frame loses its oldest audio instead of piling up latency.
AudioDevice::AudioDevice(int rate, int channels)
    : rate_(rate), channels_(channels), ring_(static_cast<std::size_t>(rate / 2 * channels)) {}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::MayHaveOutput() {
#ifdef __linux__
    // A driver named in the environment settles it, so no probing is done.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        // With an error code, exists answers false for an unreadable path instead of throwing.
        std::error_code ec;
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(runtime) + socket, ec)) return true;
    }
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    // A file that is missing or empty counts as no card.
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
#else
    return true;
#endif
}

bool AudioDevice::Open(std::string& error) {
    if (id_) return true;
    if (!MayHaveOutput()) {
        error = "no sound card or sound server on this machine";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels_);
    want.samples = kDeviceFrames;
    want.callback = &AudioDevice::Callback;
    // SDL keeps this pointer for its callback, so the object must stay at one address while the
    // device is open.
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // The init above is undone here and the flag cleared, so that Close does not quit the
    // subsystem a second time.
    if (id_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    // A little silence up front gives the main thread a frame or two of slack.
    std::vector<float> lead(static_cast<std::size_t>(kDeviceFrames * 2 * channels_), 0.0f);
    // SDL opens devices paused, so this lands before the first callback. It is 2048 frames, about
    // 46 ms at 44100 Hz.
    ring_.Write(lead.data(), lead.size());
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::Close() {
    if (id_) {
        // Returns only once the callback can no longer run, which is why the ring is cleared after
        // it.
        SDL_CloseAudioDevice(id_);
        id_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
    ring_.Clear();
}

void AudioDevice::Push(const float* interleaved, int frames) {
    if (!id_ || frames <= 0) return;
    ring_.Write(interleaved, static_cast<std::size_t>(frames) * channels_);
}

void SDLCALL AudioDevice::Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<AudioDevice*>(user);
    // len is in bytes: 1024 stereo frames are 8192 bytes, or 2048 floats.
    const std::size_t count = static_cast<std::size_t>(len) / sizeof(float);
    // Counts once per short callback, however many samples were missing.
    if (self->ring_.Read(reinterpret_cast<float*>(stream), count) < count) ++self->underruns_;
}

}  // namespace engine
