#pragma once

#include <functional>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class UISystem;

// Turns pointer presses, moves and releases (screen pixels from the top-left) into widget
// events: down, up, click, begin drag, drag, end drag. Events go to the topmost graphic
// under the pointer and bubble up the hierarchy to the first object that handles them.
// Input arrives through the Inject calls, from the app's input or straight from tests.
class EventSystem {
public:
    explicit EventSystem(UISystem& ui) : ui_(ui) {}

    // The current engine's event system.
    static EventSystem& current();
    static void InjectPointerDown(Vector2 pixels, int pointerId = 0) { current().PointerDown(pixels, pointerId); }
    static void InjectPointerMove(Vector2 pixels, int pointerId = 0) { current().PointerMove(pixels, pointerId); }
    static void InjectPointerUp(Vector2 pixels, int pointerId = 0) { current().PointerUp(pixels, pointerId); }
    // A press and release at one point.
    static void InjectClick(Vector2 pixels, int pointerId = 0) {
        InjectPointerDown(pixels, pointerId);
        InjectPointerUp(pixels, pointerId);
    }

    void PointerDown(Vector2 pixels, int pointerId);
    void PointerMove(Vector2 pixels, int pointerId);
    void PointerUp(Vector2 pixels, int pointerId);

    // Pixels a press must travel before it becomes a drag.
    float dragThreshold = 5.f;

    // Keyboard and gamepad drive the same buttons a finger would: a selected button moves
    // with Navigate (a screen direction, y down) and Submit presses it.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    // Selects the nearest interactable button in the direction; with nothing selected, the
    // top-left one. Returns the selection.
    GameObject* Navigate(Vector2 direction);
    // Presses the selected button; false when there is none to press.
    bool Submit();

    // Whether any pointer (or the given one) is over a widget that takes events.
    bool IsPointerOverGameObject(int pointerId = -1);
    const PointerEventData* pointer(int pointerId) const;

    // The first object from `start` upwards with an enabled component implementing T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* start);
    // Calls fn on every enabled T of the first such object; returns that object.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(T&)>& fn);
    template <class T>
    static bool Execute(GameObject* target, const std::function<void(T&)>& fn);

private:
    UISystem& ui_;
    std::map<int, PointerEventData> pointers_;
    Handle<GameObject> selected_;
};

template <class T>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->parent()) {
        if (!g->activeInHierarchy()) continue;
        for (Component* c : g->GetComponents<Component>())
            if (c->isActiveAndEnabled() && dynamic_cast<T*>(c)) return g;
    }
    return nullptr;
}

template <class T>
bool EventSystem::Execute(GameObject* target, const std::function<void(T&)>& fn) {
    if (!target) return false;
    bool any = false;
    for (Component* c : target->GetComponents<Component>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (T* handler = dynamic_cast<T*>(c)) {
            fn(*handler);
            any = true;
        }
    }
    return any;
}

template <class T>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, const std::function<void(T&)>& fn) {
    GameObject* target = GetEventHandler<T>(start);
    Execute<T>(target, fn);
    return target;
}

}  // namespace engine
