#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/render/ParticleSystem.h"

namespace engine {
class VehicleController;
}

// Sparks where a truck hits something hard: a burst of hot specks at the contact point,
// more for a harder hit. Listens to the crash of its truck's vehicle controller.
class ImpactSparks : public engine::Component {
public:
    // Sparks per N·s of the contact's impulse, and the most one hit throws.
    float sparksPerImpulse = 0.004f;
    int mostSparks = 40;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bursts at `point` as a crash of `impulse` N·s would.
    void Burst(float impulse, const engine::Vector3& point);
    const engine::ParticleSystem* sparks() const { return sparks_.get(); }

private:
    engine::Handle<engine::ParticleSystem> sparks_;
    std::uint64_t subscription_ = 0;
    bool subscribed_ = false;
};
