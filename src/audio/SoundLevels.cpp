/*
 * Connects the stored volume settings to the mixer's two buses. Reading and writing share one key
 * lookup and one 0 to 1 range, and the mixer is touched only while an engine exists, so settings
 * can be read and stored without one.
 */
#include "audio/SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

using engine::AudioBus;

namespace {

const std::string& Key(AudioBus bus) {
    return bus == AudioBus::Music ? Constant::MusicVolume : Constant::EffectsVolume;
}

// Null when no engine is current; callers must check.
engine::AudioMixer* Mixer() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? &engine->System<engine::AudioMixer>() : nullptr;
}

}  // namespace

void SoundLevels::Apply() {
    engine::AudioMixer* mixer = Mixer();
    if (!mixer) return;
    mixer->busHeadroom(AudioBus::Effects, kEffectsHeadroom);
    mixer->busHeadroom(AudioBus::Music, kMusicHeadroom);
    for (AudioBus bus : {AudioBus::Effects, AudioBus::Music}) mixer->busVolume(bus, Volume(bus));
}

float SoundLevels::Volume(AudioBus bus) {
    const float stored = engine::PrefStore::Instance().GetFloat(Key(bus), 1.f);
    // A damaged store must not leave the game silent or unreadable: anything odd reads as 1.
    if (!std::isfinite(stored)) return 1.f;
    // Finite values are clamped: 1.7 reads as 1 and -0.2 as 0.
    return std::clamp(stored, 0.f, 1.f);
}

void SoundLevels::SetVolume(AudioBus bus, float value) {
    // Tested before the clamp, because std::clamp hands NaN back unchanged. Infinity is refused
    // too, not clamped to 1.
    if (!std::isfinite(value)) {
        engine::Log::Warning("SoundLevels: volume " + std::to_string(value) + " for '" + Key(bus) + "' refused");
        return;
    }
    value = std::clamp(value, 0.f, 1.f);
    engine::PrefStore::Instance().SetFloat(Key(bus), value);
    if (engine::AudioMixer* mixer = Mixer()) mixer->busVolume(bus, value);
}
