#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenTypes.h"

namespace TweenLibraries {

// One animation of a scene node, chosen by kind, from startVector to endVector in local
// space; independent of the time scale.
class TransformTweener : public engine::Component {
public:
    enum class TweenType { Scale = 0, Position = 1, Rotation = 2 };

    TweenType tweenType = TweenType::Scale;
    bool isLoop = false;
    float delay = 0.f;
    float duration = 0.f;
    engine::Vector3 startVector{0.f};
    engine::Vector3 endVector{0.f};
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::Ease ease = engine::Ease::Linear;

    void OnEnable() override;
};

}  // namespace TweenLibraries
