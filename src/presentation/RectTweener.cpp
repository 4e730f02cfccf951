/*
 * Puts the element at its start value on each enable, then starts the one tween that tweenType
 * selects and gives it the shared ease, loop and delay settings.
 */
#include "presentation/RectTweener.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/UiTweens.h"

namespace TweenLibraries {

using namespace engine;

void RectTweener::OnEnable() {
    rect = GetComponent<RectTransform>();
    if (!rect) {
        Log::Warning("RectTweener on '" + gameObject().name() + "' has no RectTransform; nothing animated");
        return;
    }
    RectTransform& r = *rect;
    // Ends tweens left from an earlier enable, which would otherwise pull at the same element.
    UiTweens::Kill(r);
    Tween* tween = nullptr;
    switch (tweenType) {
        case TweenType::Scale:
            transform().localScale(startVector);
            tween = &UiTweens::Scale(r, endVector, duration);
            break;
        case TweenType::Position: {
            r.anchoredPosition(Vector2(startVector));
            // Read back after the anchored position is set, so that writing z keeps the new x and
            // y.
            Vector3 p = transform().localPosition();
            p.z = startVector.z;
            transform().localPosition(p);
            tween = &UiTweens::AnchorPos3D(r, endVector, duration, false);
            break;
        }
        case TweenType::Rotation:
            transform().localEulerAngles(startVector);
            tween = &UiTweens::LocalRotate(r, endVector, duration, rotateMode);
            break;
    }
    if (!tween) return;
    // A loop count of -1 repeats without end; 1 plays once.
    tween->SetEase(ease).SetUpdate(true).SetLoops(isLoop ? -1 : 1, loopType).SetDelay(delay);
}

}  // namespace TweenLibraries
