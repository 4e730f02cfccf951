/*
 * Keeps a collider's settings and its place in the physics world in step. Enabling registers it
 * and disabling unregisters it; accepted changes of trigger flag, material or centre go through
 * GeometryChanged, which marks a registered collider dirty in the world and flags the shape of its
 * attached body. Transform moves take a separate path and are only queued.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace engine {

Collider::Collider() { ListensForNoContacts(); }

Collider::~Collider() {
    // Normally gone in OnDisable; this covers a collider that never got disabled.
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::isTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    GeometryChanged();
}

void Collider::material(const PhysicMaterial& value) {
    if (!std::isfinite(value.friction) || !std::isfinite(value.bounciness) || !std::isfinite(value.extraDrag) ||
        value.friction < 0.f || value.bounciness < 0.f || value.extraDrag < 0.f) {
        // Only the value is refused: the collider stays in physics with the surface it had.
        Log::Error("Refused a negative or non-finite surface material on '" + gameObject().name() +
                   "'; it keeps the one it had");
        return;
    }
    material_ = value;
    GeometryChanged();
}

void Collider::center(const Vector3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Log::Error("Refused a non-finite collider centre on '" + gameObject().name() + "'; it keeps the one it had");
        return;
    }
    center_ = value;
    GeometryChanged();
}

RigidBody* Collider::attachedRigidbody() const { return attached_.get(); }

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::TransformMoved() {
    // One queue entry is enough however often the transform moves; a negative index means the
    // world has no object of this collider's own to sync.
    if (moveQueued_ || syncIndex_ < 0) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->QueueMoved(*this);
}

void Collider::GeometryChanged() {
    // Cleared even while unregistered, so changed geometry gets a fresh try after an earlier
    // refusal.
    refused_ = false;
    if (!registered_) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) {
        // Both steps can apply to one collider: a trigger has its own object and may also have a
        // body above it.
        if (ownObject_) w->ReleaseOwnObject(*this);
        if (RigidBody* b = attached_.get()) b->shapeDirty_ = true;
        w->MarkDirty(*this);
    }
}

void Collider::Refuse(const std::string& what) const {
    // Mutable because CreateShape, which refuses bad geometry, is const; GeometryChanged clears it
    // again.
    refused_ = true;
    Log::Error(what + " on '" + gameObject().name() + "'; the collider is left out of physics");
}

}  // namespace engine
