#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace Kestrel {

// One shot of a cut-scene camera: from the starting node to the ending node.
struct TransitionTween {
    engine::Handle<engine::Transform> startingTransform;
    engine::Handle<engine::Transform> endingTransform;
    float tweenDuration = 3.f;
};

}  // namespace Kestrel
