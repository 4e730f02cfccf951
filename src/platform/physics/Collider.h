#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class RigidBody;
class PhysicsWorld;

// Base of every collider. A collider under a RigidBody (on its object or on a child
// without a body of its own) joins that body's compound shape; a collider without a body
// above it is a static body. A trigger reports overlaps instead of pushing back and is
// always an object of its own that follows its transform. A body's surface (friction,
// bounciness) is that of its first collider.
class Collider : public Component, public Transform::Watcher {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value);
    const PhysicMaterial& material() const { return material_; }
    void material(const PhysicMaterial& value);
    // Offset of the shape in the collider's own space.
    Vector3 center() const { return center_; }
    void center(const Vector3& value);

    // The body this collider belongs to; empty for static colliders and triggers
    // without a body above them.
    RigidBody* attachedRigidbody() const;
    // The shape was refused (bad size, bad scale): the collider takes no part in physics.
    bool refused() const { return refused_; }

    // Builds the Bullet shape for the given world scale (shape offset not included);
    // null, with a log line naming the object, when the geometry is unusable.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    // Static triangle meshes cannot join a moving body.
    virtual bool staticOnly() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when their size changes.
    void GeometryChanged();
    // Logs "<what> on '<object>'" as an error; used when refusing geometry.
    void Refuse(const std::string& what) const;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class RigidBody;

    bool isTrigger_ = false;
    PhysicMaterial material_{};
    Vector3 center_{0.f};
    mutable bool refused_ = false;
    bool registered_ = false;

    // Owned when this collider is a static body or a trigger.
    std::unique_ptr<btCollisionShape> ownShape_;
    std::unique_ptr<btCollisionObject> ownObject_;
    std::uint64_t ownSyncedVersion_ = ~0ull;
    Vector3 ownScale_{1.f};
    // While it keeps an object of its own, the world watches its transform and a move puts it
    // on the list of colliders the next step syncs.
    void TransformMoved() override;
    int syncIndex_ = -1;  // place in the world's list of such colliders; -1: not on it
    bool watching_ = false;
    bool moveQueued_ = false;
    Handle<RigidBody> attached_;  // set by the world when it resolves ownership
};

}  // namespace engine
