/*
 * Builds widget tweens on top of the general ones in Tween. Position tweens hand over a pair of
 * functions that read and write the rectangle, while scale and rotation go straight to the
 * widget's transform. Position tweens take the transform as target, so they are found by it, and
 * link the rectangle, whose raw pointer their functions hold.
 */
#include "platform/tween/UiTweens.h"

#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Writes both coordinates on each step, so a change made elsewhere to either one is overwritten
// while the tween plays. AnchorPosX and AnchorPosY leave the other coordinate free.
Tween& UiTweens::AnchorPos(RectTransform& rect, const Vector2& to, float duration, bool snapping) {
    RectTransform* r = &rect;
    return Tween::ToVector2(
               rect.transform(), [r] { return r->anchoredPosition(); },
               [r](const Vector2& v) { r->anchoredPosition(v); }, to,
               duration)
        .SetSnapping(snapping)
        .SetLink(rect);  // the functions read the rectangle itself
}

namespace {

// One coordinate of the anchored position; the other is read afresh on every write, so it
// stays wherever something else puts it.
Tween& AnchorAxis(RectTransform& rect, int axis, float to, float duration, bool snapping) {
    // Because only one coordinate is written, an x and a y tween can run on the same rectangle
    // with different times or eases. With the position at (10, 50), an x tween to 200 writes (v,
    // 50), and if y is moved to 80 meanwhile, (v, 80).
    RectTransform* r = &rect;
    return Tween::ToFloat(
               rect.transform(), [r, axis] { return r->anchoredPosition()[axis]; },
               [r, axis](float v) {
                   Vector2 p = r->anchoredPosition();
                   p[axis] = v;
                   r->anchoredPosition(p);
               },
               to, duration)
        .SetSnapping(snapping)
        .SetLink(rect);  // the functions read the rectangle itself
}

}  // namespace

Tween& UiTweens::AnchorPosX(RectTransform& rect, float to, float duration, bool snapping) {
    return AnchorAxis(rect, 0, to, duration, snapping);
}

Tween& UiTweens::AnchorPosY(RectTransform& rect, float to, float duration, bool snapping) {
    return AnchorAxis(rect, 1, to, duration, snapping);
}

Tween& UiTweens::AnchorPos3D(RectTransform& rect, const Vector3& to, float duration, bool snapping) {
    RectTransform* r = &rect;
    return Tween::ToVector3(
               rect.transform(), [r] { return Vector3(r->anchoredPosition(), r->transform().localPosition().z); },
               [r](const Vector3& v) {
                   r->anchoredPosition(Vector2(v));
                   // Read after the anchored position is written, so x and y go back as they now
                   // stand and only z is replaced.
                   Vector3 p = r->transform().localPosition();
                   p.z = v.z;
                   r->transform().localPosition(p);
               },
               to, duration)
        .SetSnapping(snapping)
        .SetLink(rect);  // the functions read the rectangle itself
}

Tween& UiTweens::ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato, float randomness,
                                bool snapping, bool fadeOut) {
    // The same strength on both axes: 12 becomes (12, 12). The Vector2 argument picks the overload
    // below.
    return ShakeAnchorPos(rect, duration, Vector2(strength), vibrato, randomness, snapping, fadeOut);
}

Tween& UiTweens::ShakeAnchorPos(RectTransform& rect, float duration, const Vector2& strength, int vibrato,
                                float randomness, bool snapping, bool fadeOut) {
    RectTransform* r = &rect;
    return Tween::ShakeVector2(
               rect.transform(), [r] { return r->anchoredPosition(); },
               [r](const Vector2& v) { r->anchoredPosition(v); }, duration, strength, vibrato, randomness, snapping,
               fadeOut)
        .SetLink(rect);
}

// Needs no link: the rectangle serves only to reach its transform and is not kept by the tween.
Tween& UiTweens::Scale(RectTransform& rect, const Vector3& to, float duration) {
    return Tween::Scale(rect.transform(), to, duration);
}

// Sets z as well as x and y: 0.5 becomes (0.5, 0.5, 0.5).
Tween& UiTweens::Scale(RectTransform& rect, float uniform, float duration) {
    return Scale(rect, Vector3(uniform), duration);
}

Tween& UiTweens::ScaleX(RectTransform& rect, float to, float duration) {
    return Tween::ScaleX(rect.transform(), to, duration);
}

Tween& UiTweens::ScaleY(RectTransform& rect, float to, float duration) {
    return Tween::ScaleY(rect.transform(), to, duration);
}

Tween& UiTweens::LocalRotate(RectTransform& rect, const Vector3& to, float duration, RotateMode mode) {
    return Tween::LocalRotate(rect.transform(), to, duration, mode);
}

// The group is both the target and the object the functions hold, so no separate link is needed.
// To stop a fade, pass the group to Tween::KillTweensOf.
Tween& UiTweens::Fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return Tween::ToFloat(
        group, [g] { return g->alpha(); }, [g](float v) { g->alpha(v); }, to, duration);
}

// Goes by target alone, so tweens made directly on this transform, such as a Tween::MoveX, are
// killed and counted too.
int UiTweens::Kill(RectTransform& rect, bool complete) { return Tween::KillTweensOf(rect.transform(), complete); }

}  // namespace engine
