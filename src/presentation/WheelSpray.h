#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/ParticleSystem.h"

// Dust thrown up behind a truck's wheels on the move, and wet clods of mud when a wheel
// is in mud (a surface that drags). One emitter a wheel follows its contact with the ground;
// it falls quiet in the air and at a crawl.
class WheelSpray : public engine::Component {
public:
    // Below this speed (km/h) the wheels throw nothing; at `fullSpeed` they throw the most.
    float quietSpeed = 12.f;
    float fullSpeed = 60.f;
    float dustPerSecond = 14.f;
    float mudPerSecond = 40.f;

    void Start() override;
    void LateUpdate() override;

    // The emitter of wheel `index`, or null.
    const engine::ParticleSystem* emitter(int index) const;

private:
    std::vector<engine::Handle<engine::ParticleSystem>> emitters_;
};
