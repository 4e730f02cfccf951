#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision;
class Collider;
struct RoutineState;

// Base of every behaviour on a GameObject. Lifecycle, in order: Awake, OnEnable, Start,
// then FixedUpdate / Update / LateUpdate / OnGUI each frame, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // Runs the routine at once up to its first wait; it then resumes once per frame after
    // Update. Every routine stops when this component is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine, std::string debugName = {});
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;
    int runningRoutineCount() const { return static_cast<int>(routines_.size()); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Lifecycle callbacks. The empty defaults tell the engine the callback is not implemented,
    // so per-frame work is only spent on components that do something.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { implemented_ &= ~kUpdateBit; }
    virtual void FixedUpdate() { implemented_ &= ~kFixedUpdateBit; }
    virtual void LateUpdate() { implemented_ &= ~kLateUpdateBit; }
    virtual void OnGUI() { implemented_ &= ~kOnGUIBit; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact callbacks: the same marking, so contacts go only to components that listen.
    virtual void OnCollisionEnter(const Collision&) { implemented_ &= ~kCollisionEnterBit; }
    virtual void OnCollisionStay(const Collision&) { implemented_ &= ~kCollisionStayBit; }
    virtual void OnCollisionExit(const Collision&) { implemented_ &= ~kCollisionExitBit; }
    virtual void OnTriggerEnter(Collider&) { implemented_ &= ~kTriggerEnterBit; }
    virtual void OnTriggerStay(Collider&) { implemented_ &= ~kTriggerStayBit; }
    virtual void OnTriggerExit(Collider&) { implemented_ &= ~kTriggerExitBit; }

    // The frame callbacks, in the order a frame runs them.
    enum class FramePhase { FixedUpdate, Update, LateUpdate, OnGUI };

protected:
    // For a frame callback whose work is only ever seen (a tint, a label): frames nobody sees
    // (Engine::framesDrawn false) pass it by without touching the component, and the next
    // drawn frame runs it in its usual place.
    void OnlyInDrawnFrames(FramePhase phase);

    // For the engine's own parts that never listen for contacts (transforms, colliders,
    // bodies): they are left out of contact dispatch from the start.
    void ListensForNoContacts() { implemented_ &= ~kContactBits; }

private:
    friend class Engine;
    friend class GameObject;
    friend class ContactTracker;

    static constexpr std::uint16_t kUpdateBit = 1, kFixedUpdateBit = 2, kLateUpdateBit = 4, kOnGUIBit = 8;
    // The engine's phase lists, by index: FixedUpdate, Update, LateUpdate, OnGUI.
    static constexpr std::uint16_t kPhaseBits[4] = {kFixedUpdateBit, kUpdateBit, kLateUpdateBit, kOnGUIBit};
    static constexpr std::uint16_t kCollisionEnterBit = 16, kCollisionStayBit = 32, kCollisionExitBit = 64,
                                   kTriggerEnterBit = 128, kTriggerStayBit = 256, kTriggerExitBit = 512;
    static constexpr std::uint16_t kCollisionBits = kCollisionEnterBit | kCollisionStayBit | kCollisionExitBit;
    static constexpr std::uint16_t kTriggerBits = kTriggerEnterBit | kTriggerStayBit | kTriggerExitBit;
    static constexpr std::uint16_t kContactBits = kCollisionBits | kTriggerBits;

    void RefreshLive();  // applies OnEnable/OnDisable when the live state changes

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    std::uint16_t implemented_ = kUpdateBit | kFixedUpdateBit | kLateUpdateBit | kOnGUIBit | kContactBits;
    std::uint16_t drawnOnly_ = 0;           // kPhaseBits of the callbacks run only in drawn frames
    bool listed_ = false;                   // in the engine's phase lists, as a live component
    int phaseIndex_[4] = {-1, -1, -1, -1};  // slots in the engine's phase lists
    std::vector<RoutineState*> routines_;
};

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
