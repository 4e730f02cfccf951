#pragma once

#include "platform/core/MathTypes.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTypes.h"

namespace engine {

class CanvasGroup;
class RectTransform;

// Ready-made tweens of interface widgets. A widget's rectangle and its transform are one node:
// every tween of it (anchored position, scale, rotation) has the widget's Transform as its
// target, like the tweens of a scene node, so UiTweens::Kill(rect) or
// Tween::KillTweensOf(rect.transform()) stops all of them. A fade's target is its CanvasGroup.
class UiTweens {
public:
    static Tween& AnchorPos(RectTransform& rect, const Vector2& to, float duration, bool snapping = false);
    static Tween& AnchorPosX(RectTransform& rect, float to, float duration, bool snapping = false);
    static Tween& AnchorPosY(RectTransform& rect, float to, float duration, bool snapping = false);
    // x and y are the anchored position, z the depth of the widget's transform.
    static Tween& AnchorPos3D(RectTransform& rect, const Vector3& to, float duration, bool snapping = false);
    static Tween& ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato = 10,
                                 float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    static Tween& ShakeAnchorPos(RectTransform& rect, float duration, const Vector2& strength, int vibrato = 10,
                                 float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    static Tween& Scale(RectTransform& rect, const Vector3& to, float duration);
    static Tween& Scale(RectTransform& rect, float uniform, float duration);
    // The width scale alone (a card turning over).
    static Tween& ScaleX(RectTransform& rect, float to, float duration);
    static Tween& ScaleY(RectTransform& rect, float to, float duration);
    static Tween& LocalRotate(RectTransform& rect, const Vector3& to, float duration,
                              RotateMode mode = RotateMode::Fast);
    // Opacity of a group of widgets.
    static Tween& Fade(CanvasGroup& group, float to, float duration);
    // Every tween of the widget (fades of its group excepted); the number killed.
    static int Kill(RectTransform& rect, bool complete = false);
};

}  // namespace engine
