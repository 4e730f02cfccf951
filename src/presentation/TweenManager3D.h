#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/tween/Easing.h"

namespace Kestrel {

// The scene-node twin of TweenManager: places the node at its start and eases its local
// position (and optionally its scale, from startScale to 1) on the game's clock.
class TweenManager3D : public engine::Component {
public:
    bool isPosition = true;
    bool isX = false;
    bool isY = true;
    bool isZ = true;
    float startX = 0.f;
    float endX = 0.f;
    float startY = 0.f;
    float endY = 0.f;
    float startZ = 0.f;
    float endZ = 0.f;
    bool isScale = false;
    float startScale = 2.f;
    float duration = 1.f;
    engine::Ease ease = engine::Ease::Linear;

    void OnEnable() override;

private:
    engine::Handle<engine::Transform> rect;
};

}  // namespace Kestrel
