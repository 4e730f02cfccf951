/*
 * Moves a content rectangle behind a view by dragging, by inertia or by a normalized position.
 * Distances are measured in canvas units and converted to the units of the content's anchored
 * position before they are stored. Drags go through MoveContent, which clamps them at the edges,
 * and the distance really covered feeds a smoothed velocity. Once the drag ends, Update keeps
 * moving the content at that velocity until it fades or meets an edge.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    // An assigned viewport takes precedence over the widget's own rectangle. The result can be
    // null, so callers check it.
    if (viewport) return viewport.get();
    return GetComponent<RectTransform>();
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    RectTransform* view = viewRect();
    if (!content || !view) return 0.f;
    const Vector4 v = view->canvasRect();
    const Vector4 c = content->canvasRect();
    const float viewMin = axis == 0 ? v.x : v.y, viewSize = axis == 0 ? v.z : v.w;
    const float contentMin = axis == 0 ? c.x : c.y, contentSize = axis == 0 ? c.z : c.w;
    const float range = contentSize - viewSize;
    // Content that fits leaves no range to divide by, so the answer is only 1 or 0, depending on
    // whether it starts before the view does.
    if (range <= 0.f) return viewMin > contentMin ? 1.f : 0.f;
    // With a view from 0 to 100 and content 300 wide starting at -50, this is 50 / 200 = 0.25.
    // Canvas y points up, so on the vertical axis 0 shows the bottom and 1 the top.
    return (viewMin - contentMin) / range;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    RectTransform* view = viewRect();
    if (!content || !view) return;
    value = math::Clamp01(value);
    const Vector4 v = view->canvasRect();
    const Vector4 c = content->canvasRect();
    const float viewMin = axis == 0 ? v.x : v.y, viewSize = axis == 0 ? v.z : v.w;
    const float contentMin = axis == 0 ? c.x : c.y, contentSize = axis == 0 ? c.z : c.w;
    const float range = std::max(0.f, contentSize - viewSize);
    // The inverse of NormalizedOnAxis: 0.25 of a range of 200 puts the content's start 50 before
    // the view's. With no range, the two starts line up.
    const float wantedMin = viewMin - value * range;
    const RectTransform::Layout l = content->layout();
    const float s = axis == 0 ? l.scale.x : l.scale.y;
    if (s == 0.f) return;
    Vector2 p = content->anchoredPosition();
    // The parent's scale: the content's own scale is about its pivot and does not move it.
    const Vector3 own = content->transform().localScale();
    // The layout's scale is the parent's times the content's own. If 6 comes from 2 times 3, a
    // move of 10 canvas units changes the anchored position by 5.
    const float parentScale = s / (axis == 0 ? (own.x == 0.f ? 1.f : own.x) : (own.y == 0.f ? 1.f : own.y));
    (axis == 0 ? p.x : p.y) += (wantedMin - contentMin) / parentScale;
    content->anchoredPosition(p);
    onValueChanged.Raise(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::horizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::verticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }

// Returns the distance really moved in canvas units, which is zero on a disabled axis and shorter
// than asked at an edge. OnDrag and Update rely on that difference.
Vector2 ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* view = viewRect();
    if (!content || !view) return Vector2(0.f);
    const Vector4 v = view->canvasRect();
    const Vector4 c = content->canvasRect();
    Vector2 applied{0.f};
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float viewMin = axis == 0 ? v.x : v.y, viewSize = axis == 0 ? v.z : v.w;
        const float contentMin = axis == 0 ? c.x : c.y, contentSize = axis == 0 ? c.z : c.w;
        // Content smaller than the view stays at its start edge.
        const float lo = contentSize > viewSize ? viewMin + viewSize - contentSize : viewMin;
        const float hi = viewMin;
        const float target = std::clamp(contentMin + delta[axis], std::min(lo, hi), std::max(lo, hi));
        applied[axis] = target - contentMin;
    }
    // Without movement the position stays as it is and no event is raised.
    if (applied == Vector2(0.f)) return applied;
    const RectTransform::Layout pl = content->layout();
    const Vector3 own = content->transform().localScale();
    const Vector2 parentScale{pl.scale.x / (own.x == 0.f ? 1.f : own.x), pl.scale.y / (own.y == 0.f ? 1.f : own.y)};
    // A flattened parent cannot be divided by, so the whole move is dropped and reported as zero.
    if (parentScale.x == 0.f || parentScale.y == 0.f) return Vector2(0.f);
    content->anchoredPosition(content->anchoredPosition() + applied / parentScale);
    onValueChanged.Raise(normalizedPosition());
    return applied;
}

// Clearing the velocity here stops a glide even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2(0.f); }

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = Vector2(0.f);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    if (!view) return;
    const RectTransform::Layout l = view->layout();
    // Screen y grows downwards, canvas y upwards.
    const Vector2 canvasDelta{e.delta.x / l.pixelsPerUnit, -e.delta.y / l.pixelsPerUnit};
    const Vector2 moved = MoveContent(canvasDelta);
    const float dt = Time::unscaledDeltaTime();
    // The velocity comes from the distance really moved, so pushing against an edge builds up
    // none. Each event goes halfway to the new speed: from rest, a steady 100 gives 50, then 75.
    if (dt > 0.f) velocity_ = glm::mix(velocity_, moved / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Update() {
    if (dragging_ || !inertia || velocity_ == Vector2(0.f)) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.f) return;
    const Vector2 wanted = velocity_ * dt;
    // An axis that covers less than half the wanted distance is taken to have hit its edge.
    const Vector2 moved = MoveContent(wanted);
    // Hitting an edge stops that axis.
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(moved[axis]) < std::abs(wanted[axis]) * 0.5f) velocity_[axis] = 0.f;
    // Raising the rate to the elapsed time makes the slowdown independent of frame rate: a rate of
    // 0.25 halves the velocity in half a second, in however many steps.
    velocity_ *= std::pow(decelerationRate, dt);
    // Decay alone only approaches zero, so speeds under one canvas unit per second are cut off to
    // end the glide.
    if (glm::length(velocity_) < 1.f) velocity_ = Vector2(0.f);
}

}  // namespace engine
