#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {

// One pointer's state as handed to widgets. Positions are screen pixels from the top-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.f};
    Vector2 pressPosition{0.f};
    Vector2 delta{0.f};
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    // The object hit under the pointer when pressed, and the ones that took the events.
    Handle<GameObject> pointerCurrentRaycast;
    Handle<GameObject> pointerPressRaycast;
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
    // The camera of the canvas that handled the press (empty for overlay canvases).
    Handle<Component> pressEventCamera;
    Handle<Component> enterEventCamera;
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
