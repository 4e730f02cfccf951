#pragma once

#include "platform/core/Component.h"

namespace Kestrel {

// Pulses an interface element's scale between two sizes (x and y; depth is flattened to 0),
// independent of the time scale.
class ScaleTween : public engine::Component {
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
