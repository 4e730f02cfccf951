/*
 * Each enable stops the node's running tweens, snaps it to the start value of the chosen kind and
 * builds one tween to the end value, so showing it again replays the animation from the start.
 */
#include "presentation/TransformTweener.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace TweenLibraries {

using namespace engine;

void TransformTweener::OnEnable() {
    Transform& node = transform();
    Tween::KillTweensOf(node);
    Tween* tween = nullptr;
    switch (tweenType) {
        case TweenType::Scale:
            node.localScale(startVector);
            tween = &Tween::Scale(node, endVector, duration);
            break;
        case TweenType::Position:
            node.localPosition(startVector);
            tween = &Tween::LocalMove(node, endVector, duration);
            break;
        case TweenType::Rotation:
            node.localEulerAngles(startVector);
            tween = &Tween::LocalRotate(node, endVector, duration, RotateMode::Fast);
            break;
    }
    // A tweenType outside the three cases leaves the pointer null, and the node keeps its present
    // values.
    if (!tween) return;
    tween->SetEase(ease).SetUpdate(true).SetLoops(isLoop ? -1 : 1, loopType).SetDelay(delay);
}

}  // namespace TweenLibraries
