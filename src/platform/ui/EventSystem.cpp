#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/UISystem.h"

namespace engine {

EventSystem& EventSystem::current() { return Engine::Current().System<UISystem>().eventSystem(); }

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (auto& [id, data] : pointers_)
        if ((pointerId < 0 || id == pointerId) && !ui_.RaycastAll(data.position).empty()) return true;
    return false;
}

void EventSystem::PointerDown(Vector2 pixels, int pointerId) {
    // A press without a release (a lost touch) ends the old gesture first.
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.pressed)
        PointerUp(it->second.position, pointerId);
    PointerEventData& d = pointers_[pointerId];
    d = PointerEventData{};
    d.pointerId = pointerId;
    d.position = d.pressPosition = pixels;
    d.pressed = true;
    d.eligibleForClick = true;

    const auto hits = ui_.RaycastAll(pixels);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    d.pointerCurrentRaycast = top;
    d.pointerPressRaycast = top;
    d.pressEventCamera = hits.empty() ? Handle<Component>() : hits.front().camera;
    d.enterEventCamera = d.pressEventCamera;

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(top, [&](auto& h) { h.OnPointerDown(d); });
    if (!press) press = GetEventHandler<IPointerClickHandler>(top);
    d.pointerPress = press;
    d.clickCount = 1;
    GameObject* drag = GetEventHandler<IDragHandler>(top);
    d.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::PointerMove(Vector2 pixels, int pointerId) {
    PointerEventData& d = pointers_[pointerId];
    d.pointerId = pointerId;
    d.delta = pixels - d.position;
    d.position = pixels;
    if (!d.pressed) return;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging && glm::length(d.position - d.pressPosition) >= dragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(d); });
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (d.pointerPress.get() != drag) {
            Execute<IPointerUpHandler>(d.pointerPress.get(), [&](auto& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
        }
    }
    if (d.dragging) Execute<IDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(Vector2 pixels, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.pressed) return;
    PointerEventData& d = it->second;
    if (pixels != d.position) PointerMove(pixels, pointerId);
    d.delta = Vector2(0.f);
    const auto hits = ui_.RaycastAll(pixels);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    d.pointerCurrentRaycast = top;

    GameObject* press = d.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(top);
    if (press && press == clickTarget && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(d); });

    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace engine
