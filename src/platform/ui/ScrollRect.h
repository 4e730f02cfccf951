#pragma once

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A scroll view: drags move `content` inside `viewport` (the object's own rectangle when
// not set), kept within bounds, and carry on with inertia after release. The normalized
// position runs 0..1 from the content's left (bottom) edge to its right (top) edge.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the velocity kept after one second.
    float decelerationRate = 0.135f;
    Event<Vector2> onValueChanged;

    float horizontalNormalizedPosition() const;
    void horizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void verticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void normalizedPosition(Vector2 v) {
        horizontalNormalizedPosition(v.x);
        verticalNormalizedPosition(v.y);
    }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2(0.f); }

    void Update() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    RectTransform* viewRect() const;
    // Moves the content by canvas units, clamped; returns the movement applied.
    Vector2 MoveContent(Vector2 canvasDelta);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);

    Vector2 velocity_{0.f};  // canvas units per second
    bool dragging_ = false;
};

}  // namespace engine
