#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class AudioSource;
}

// Plays its sound each time its panel is shown.
class statsSoundHandler : public engine::Component {
public:
    engine::Handle<engine::AudioSource> StatsSound;

    void OnEnable() override;
};
