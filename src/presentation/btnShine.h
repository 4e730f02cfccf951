#pragma once

#include "platform/core/Component.h"

namespace Kestrel {

// Sweeps a shine across a button: slides the element's anchored position from the start
// point to the end point, over and over, independent of the time scale.
class btnShine : public engine::Component {
public:
    bool isX = false;
    bool isY = false;
    bool isLoop = true;
    float startX = 0.f;
    float endX = 0.f;
    float startY = 0.f;
    float endY = 0.f;
    float duration = 2.f;

    void OnEnable() override;
};

}  // namespace Kestrel
