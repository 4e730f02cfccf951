#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

// The slow-motion stunt camera: films the player's truck from its side while it flies. It
// is placed when shown, and then only in frames somebody sees.
class StuntCameraFollow : public engine::Component {
public:
    engine::Vector3 offset{9.f, 3.f, 2.f};  // in the truck's heading frame: right, up, ahead

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Place();
};
