#pragma once

#include "platform/audio/AudioBus.h"

namespace engine {
class GameObject;
}
class VolumeSlider;

// A settings row with a caption and a volume slider for one bus: a step button each side
// of a bar that fills to the level, with the level in per cent across it.
class VolumeSliderBuilder {
public:
    static VolumeSlider& Build(engine::GameObject& panel, const char* name, float y, const char* caption,
                               engine::AudioBus bus);
};
