/*
 * Decides when a component is live, and passes name, tag, transform and routine calls on to its
 * game object or the engine. The enabled setter changes one condition; RefreshLive weighs them all
 * and, when the answer differs from live_, updates the engine's list and runs OnEnable or
 * OnDisable. Leaving the live state also ends the component's routines.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

Component::~Component() {
    if (Engine* e = Engine::TryCurrent()) e->ForgetComponent(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    RefreshLive();
}

void Component::RefreshLive() {
    Engine* e = Engine::TryCurrent();
    if (!e || !gameObject_) return;
    Scene* scene = gameObject_->scene();
    const bool want = enabled_ && awoken_ && !destroyed_ && scene && scene->activated_ &&
                      gameObject_->activeInHierarchy() && !e->constructing();
    if (want == live_) return;
    // Set before the callbacks, so that a RefreshLive reached from within OnEnable or OnDisable
    // sees the new state and returns unless a condition has changed again.
    live_ = want;
    if (want) {
        e->AddLive(*this);
        e->Guarded(*this, "OnEnable", [&] { OnEnable(); });
    } else {
        e->RemoveLive(*this);
        // Routines end before OnDisable runs, so it finds none of the earlier ones still going.
        StopAllRoutines();
        e->Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string debugName) {
    return Engine::Current().StartRoutine(*this, std::move(routine), std::move(debugName));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Current().StopRoutine(handle.id);
}

void Component::StopAllRoutines() {
    // Works from the back and ends once CancelRoutine has left routines_ empty; without a current
    // engine it does nothing.
    Engine* e = Engine::TryCurrent();
    while (e && !routines_.empty()) e->CancelRoutine(*routines_.back());
}

void Component::OnlyInDrawnFrames(FramePhase phase) {
    const int p = static_cast<int>(phase);
    // A negative phaseIndex_ means not listed in this phase, and then the bit alone holds the
    // mark.
    drawnOnly_ |= kPhaseBits[p];
    // Already listed: the entry carries the mark, as the engine reads it without touching us.
    if (Engine* e = Engine::TryCurrent(); e && phaseIndex_[p] >= 0)
        e->phases_[p][static_cast<std::size_t>(phaseIndex_[p])].drawnOnly = true;
}

bool Component::IsRunning(RoutineHandle handle) const { return handle && Engine::Current().IsRunning(handle.id); }

}  // namespace engine
