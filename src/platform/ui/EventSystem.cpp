/*
 * Tracks one gesture per pointer id and turns presses, moves and releases into handler calls on
 * objects found by raycast. PointerDown picks the press and drag targets and stores them in the
 * pointer's data, PointerMove decides when the press becomes a drag, and PointerUp delivers the
 * release, a possible click and the end of the drag before clearing the gesture. Navigate and
 * Submit work apart from the pointers, on a selected button that they share.
 */
#include "platform/ui/EventSystem.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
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
    // A negative id matches every tracked pointer.
    for (auto& [id, data] : pointers_)
        if ((pointerId < 0 || id == pointerId) && !ui_.RaycastAll(data.position).empty()) return true;
    return false;
}

GameObject* EventSystem::Navigate(Vector2 direction) {
    struct Candidate {
        GameObject* go;
        Vector2 centre;
    };
    std::vector<Candidate> candidates;
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
        RectTransform* rt = b->GetComponent<RectTransform>();
        if (!rt || !rt->rootCanvas() || !rt->rootCanvas()->isActiveAndEnabled()) continue;
        const Vector4 r = rt->screenRect();
        candidates.push_back({&b->gameObject(), {r.x + r.z * 0.5f, r.y + r.w * 0.5f}});
    }
    // If the selected object is no longer a usable candidate, from stays null and the search
    // restarts as if nothing were selected.
    GameObject* current = selected_.get();
    const Candidate* from = nullptr;
    for (const auto& c : candidates)
        if (c.go == current) from = &c;
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!from) {
        // Nothing (usable) selected yet: start at the top-left button.
        for (const auto& c : candidates) {
            // Height counts four times as much as horizontal position: a button at (100, 50)
            // scores 300 and beats one at (0, 100), which scores 400.
            const float score = c.centre.y * 4.f + c.centre.x;
            if (score < bestScore) bestScore = score, best = c.go;
        }
    } else if (glm::length(direction) > 0.f) {
        const Vector2 dir = glm::normalize(direction);
        for (const auto& c : candidates) {
            if (c.go == from->go) continue;
            const Vector2 d = c.centre - from->centre;
            const float along = glm::dot(d, dir);
            // Only buttons within 60 degrees of the direction count.
            if (along <= 0.5f * glm::length(d)) continue;
            // Prefer buttons straight ahead over closer ones far off to the side.
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            // Going right, a button at offset (100, 0) scores 100, while one at (60, 30) scores 60
            // + 2 * 30 = 120, so the farther but aligned button wins.
            const float score = along + 2.f * across;
            if (score < bestScore) bestScore = score, best = c.go;
        }
        // With nothing in that direction the selection stays where it is.
        if (!best) best = from->go;
    } else {
        best = from->go;
    }
    selected_ = best;
    return best;
}

bool EventSystem::Submit() {
    GameObject* go = selected_.get();
    if (!go || !go->activeInHierarchy()) return false;
    Button* b = go->GetComponent<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
    b->Press();
    return true;
}

void EventSystem::PointerDown(Vector2 pixels, int pointerId) {
    // A press without a release (a lost touch) ends the old gesture first.
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.pressed)
        PointerUp(it->second.position, pointerId);
    // References into a std::map survive later insertions, so d stays valid even if a handler
    // injects events for another pointer.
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

    // The press belongs to the object that handles the down event, or failing that to the nearest
    // one that handles clicks. That object later gets the up event and is the only one that can be
    // clicked.
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(top, [&](auto& h) { h.OnPointerDown(d); });
    if (!press) press = GetEventHandler<IPointerClickHandler>(top);
    d.pointerPress = press;
    d.clickCount = 1;
    // The drag target is searched for separately and may be an ancestor of the pressed object.
    GameObject* drag = GetEventHandler<IDragHandler>(top);
    d.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::PointerMove(Vector2 pixels, int pointerId) {
    // Creates the entry for a pointer that has not pressed yet, so hovering positions are tracked
    // too.
    PointerEventData& d = pointers_[pointerId];
    d.pointerId = pointerId;
    d.delta = pixels - d.position;
    d.position = pixels;
    if (!d.pressed) return;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    // Distance is measured from the press point, not the previous move, so slow movement adds up.
    // At a threshold of 5, a total offset of (3, 4) is just enough.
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
    // The move that starts a drag also sends its first OnDrag. The target is read again because
    // OnBeginDrag receives d and may change it.
    if (d.dragging) Execute<IDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(Vector2 pixels, int pointerId) {
    auto it = pointers_.find(pointerId);
    // A release without a press does nothing, so a repeated release cannot click twice.
    if (it == pointers_.end() || !it->second.pressed) return;
    PointerEventData& d = it->second;
    // A release at a new point counts as a move first, so a fast swipe can still start a drag and
    // cancel the press before the click is decided.
    if (pixels != d.position) PointerMove(pixels, pointerId);
    d.delta = Vector2(0.f);
    const auto hits = ui_.RaycastAll(pixels);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    d.pointerCurrentRaycast = top;

    GameObject* press = d.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(top);
    // A click needs the release to land on something whose nearest click handler is the pressed
    // object. Sliding off a button and letting go therefore sends only the up event.
    if (press && press == clickTarget && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(d); });

    // Cleared after the handlers have run, since they read this data. The entry itself stays,
    // keeping the last position.
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace engine
