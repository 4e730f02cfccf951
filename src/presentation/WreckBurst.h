#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

// The blast when a truck is wrecked: on the wreck shell, which shows at the wreck, it
// throws a fireball and the truck's panels and wheels about (FlyingPart), then the
// charred shell stays. The pieces are objects of their own, so a wreck removed from the
// level leaves them flying.
class WreckBurst : public engine::Component {
public:
    // The colour of the truck's panels.
    engine::Vector4 paint{0.8f, 0.2f, 0.1f, 1.f};
    int panels = 8;

    void OnEnable() override;

    int bursts() const { return bursts_; }

private:
    void Burst();
    int bursts_ = 0;
};
