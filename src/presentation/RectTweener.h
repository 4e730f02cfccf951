#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/RectTransform.h"

namespace TweenLibraries {

// One animation of an interface element, chosen by kind, from startVector to endVector;
// independent of the time scale.
class RectTweener : public engine::Component {
public:
    enum class TweenType { Scale = 0, Position = 1, Rotation = 2 };

    TweenType tweenType = TweenType::Scale;
    bool isLoop = false;
    float delay = 0.f;
    float duration = 1.f;
    engine::Vector3 startVector{0.f};
    engine::Vector3 endVector{0.f};
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::Ease ease = engine::Ease::Linear;
    engine::RotateMode rotateMode = engine::RotateMode::Fast;

    void OnEnable() override;

private:
    engine::Handle<engine::RectTransform> rect;
};

}  // namespace TweenLibraries
