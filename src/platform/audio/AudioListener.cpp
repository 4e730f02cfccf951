/*
 * Connects listener components and the global sound settings to the engine's AudioMixer. Enabling
 * registers a component and disabling or destroying it takes it out, while the static volume and
 * pause calls look up the running engine's mixer each time and hold no state here.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
AudioMixer* CurrentMixer(const char* what) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Warning(std::string("AudioListener::") + what + " used with no engine running; ignored");
        return nullptr;
    }
    return &engine->System<AudioMixer>();
}
}  // namespace

AudioListener::~AudioListener() {
    if (mixer_) mixer_->Remove(*this);
}

float AudioListener::volume() {
    AudioMixer* m = CurrentMixer("volume");
    // With no engine, the getters answer the mixer's own starting values: full volume here, not
    // paused below.
    return m ? m->listenerVolume() : 1.0f;
}

void AudioListener::volume(float value) {
    if (AudioMixer* m = CurrentMixer("volume")) m->listenerVolume(value);
}

bool AudioListener::pause() {
    AudioMixer* m = CurrentMixer("pause");
    return m ? m->listenerPaused() : false;
}

void AudioListener::pause(bool value) {
    if (AudioMixer* m = CurrentMixer("pause")) m->listenerPaused(value);
}

void AudioListener::OnEnable() {
    // Kept so that removal reaches the mixer that was joined, without looking up the engine again.
    mixer_ = &Engine::Current().System<AudioMixer>();
    mixer_->Add(*this);
}

void AudioListener::OnDisable() {
    if (mixer_) mixer_->Remove(*this);
    // Tells the destructor there is nothing left to remove.
    mixer_ = nullptr;
}

}  // namespace engine
