#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Transform.h"

// Jitters a camera around its rest position while enabled and shakeDuration is above 0.
// The HUD switches it on and off; the duration is not counted down.
class CameraShake : public engine::Component {
public:
    engine::Handle<engine::Transform> camTransform;
    float shakeDuration = 0.f;
    float shakeAmount = 0.7f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    engine::Vector3 restPosition() const { return originalPos; }

private:
    engine::Vector3 originalPos{0.f};
};
