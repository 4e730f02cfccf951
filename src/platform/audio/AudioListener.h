#pragma once

#include "platform/core/Component.h"

namespace engine {

class AudioMixer;

// The ears of the scene. While no listener is enabled the mix is silent (sources still run).
// The master volume and pause are global to the engine, as one pair of ears hears everything.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    // Master volume, 0..1, applied after every source's own volume.
    static float volume();
    static void volume(float value);
    // Holds every source that does not ignore the listener pause.
    static bool pause();
    static void pause(bool value);

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioMixer* mixer_ = nullptr;  // set while registered
};

}  // namespace engine
