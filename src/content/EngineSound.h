#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class AudioSource;
class VehicleController;
}  // namespace engine

// The engine's hum on a truck: a looping engine clip whose pitch follows the revs.
class EngineSound : public engine::Component {
public:
    float volume = 0.45f;

    void Awake() override;
    void Update() override;

    engine::AudioSource* source() const { return source_.get(); }

private:
    engine::Handle<engine::AudioSource> source_;
    engine::Handle<engine::VehicleController> vehicle_;
};
