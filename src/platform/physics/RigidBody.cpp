/*
 * Wraps a Bullet rigid body as a scene component and keeps Bullet's mass, damping, flags and
 * velocities in line with the component's settings. Awake builds the Bullet body, and enabling or
 * disabling the component registers it with the physics world or takes it out. Setters refuse bad
 * numbers with a log line, store good ones, and push them to Bullet only once the body exists.
 * Forces, torques and velocity writes go straight to the Bullet body and wake it, and kinematic
 * bodies ignore them. Changes to shape or placement go through PhysicsWorld instead, which is
 * marked dirty or synced.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

RigidBody::RigidBody() { ListensForNoContacts(); }
RigidBody::RigidBody(float mass) : mass_(mass) {
    ListensForNoContacts();
    // The isfinite test is needed because NaN compares false with everything and would pass `mass
    // <= 0`. Unlike the setter, which keeps the previous mass, this falls back to 1.
    if (!std::isfinite(mass) || mass <= 0.f) {
        Log::Error("Refused mass " + std::to_string(mass) + " for a new body; it keeps 1 kg");
        mass_ = 1.f;
    }
}

RigidBody::~RigidBody() {
    // Find() rather than Get(), so that destroying a body during teardown cannot create a world.
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void RigidBody::Awake() {
    ownTransform_ = &transform();
    // The Bullet body exists from the start so forces and velocities set before the first
    // step are kept; it joins the world once its shape is known.
    emptyShape_ = std::make_unique<btEmptyShape>();
    // No motion state is passed, so Bullet does not report placements through one. The inertia
    // given here is provisional: ApplyMassProps() replaces it below.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(), btVector3(1, 1, 1) * mass_);
    body_ = std::make_unique<btRigidBody>(info);
    // Leads from a bare Bullet object, as found in a contact or ray hit, back to this component.
    body_->setUserPointer(this);
    body_->setUserIndex(bt::kBodyOwner);
    ApplyMassProps();
    ApplyDamping();
}

void RigidBody::OnEnable() { PhysicsWorld::Get().Register(*this); }

void RigidBody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void RigidBody::mass(float value) {
    if (!std::isfinite(value) || value <= 0.f) {
        Log::Error("Refused mass " + std::to_string(value) + " for '" + gameObject().name() +
                   "'; a body's mass must be finite and above zero");
        return;
    }
    mass_ = value;
    // Inertia scales with mass, so both are set again together.
    if (body_) ApplyMassProps();
}

void RigidBody::isKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    if (!body_) return;
    PhysicsWorld* w = PhysicsWorld::Find();
    // The broadphase groups of kinematic and dynamic bodies differ: re-insert.
    if (inWorld_ && w) w->bulletWorld().removeRigidBody(body_.get());
    // Must run between removal and re-insertion: addRigidBody picks the collision group from the
    // kinematic flag as it stands at that moment.
    ApplyFlags();
    if (inWorld_ && w) {
        w->bulletWorld().addRigidBody(body_.get());
        ApplyFlags();  // adding resets gravity
    }
}

void RigidBody::useGravity(bool value) {
    useGravity_ = value;
    if (body_) ApplyFlags();
}

Vector3 RigidBody::velocity() const {
    if (isKinematic_) return Vector3(0.f);
    return body_ ? bt::FromBt(body_->getLinearVelocity()) : cachedVelocity_;
}

void RigidBody::velocity(const Vector3& value) {
    if (!bt::Finite(value)) {
        Log::Error("Refused non-finite velocity for '" + gameObject().name() + "'");
        return;
    }
    cachedVelocity_ = value;
    if (body_ && !isKinematic_) {
        body_->setLinearVelocity(bt::ToBt(value));
        // Bullet does not integrate a sleeping body, so without waking it the new velocity would
        // have no effect.
        body_->activate(true);
    }
}

Vector3 RigidBody::angularVelocity() const {
    if (isKinematic_) return Vector3(0.f);
    return body_ ? bt::FromBt(body_->getAngularVelocity()) : cachedAngularVelocity_;
}

void RigidBody::angularVelocity(const Vector3& value) {
    if (!bt::Finite(value)) {
        Log::Error("Refused non-finite angular velocity for '" + gameObject().name() + "'");
        return;
    }
    cachedAngularVelocity_ = value;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(bt::ToBt(value));
        body_->activate(true);
    }
}

void RigidBody::drag(float value) {
    if (!std::isfinite(value) || value < 0.f) {
        Log::Error("Refused drag " + std::to_string(value) + " for '" + gameObject().name() + "'");
        return;
    }
    drag_ = value;
    if (body_) ApplyDamping();
}

void RigidBody::angularDrag(float value) {
    if (!std::isfinite(value) || value < 0.f) {
        Log::Error("Refused angular drag " + std::to_string(value) + " for '" + gameObject().name() + "'");
        return;
    }
    angularDrag_ = value;
    if (body_) ApplyDamping();
}

void RigidBody::centerOfMass(const Vector3& value) {
    if (!bt::Finite(value)) {
        Log::Error("Refused non-finite centre of mass for '" + gameObject().name() + "'");
        return;
    }
    centerOfMass_ = value;
    // The offset takes effect when the world rebuilds the shape. Until then worldCenterOfMass() of
    // a body in the world still returns Bullet's current centre.
    shapeDirty_ = true;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->MarkDirty();
}

Vector3 RigidBody::worldCenterOfMass() const {
    if (body_ && inWorld_) return bt::FromBt(body_->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass_);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!bt::Finite(force)) {
        Log::Error("Refused non-finite force on '" + gameObject().name() + "'");
        return;
    }
    if (!body_ || isKinematic_) return;
    const btVector3 f = bt::ToBt(force);
    // Forces accumulate until the next step, while impulses change velocity at once. On a 2 kg
    // body, 10 as Force over a 0.02 s step adds 0.1 m/s, and 10 as Impulse adds 5 m/s immediately.
    // Acceleration is multiplied by the mass because Bullet divides by it again.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
    body_->activate(true);
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform().TransformDirection(force), mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!bt::Finite(force) || !bt::Finite(position)) {
        Log::Error("Refused non-finite force on '" + gameObject().name() + "'");
        return;
    }
    if (!body_ || isKinematic_) return;
    // Bullet wants the lever arm from the centre of mass, in world axes, not a world point.
    const btVector3 rel = bt::ToBt(position) - body_->getCenterOfMassPosition();
    btVector3 f = bt::ToBt(force);
    switch (mode) {
        // The mass-independent modes are scaled by mass and then share the mass-dependent call: an
        // acceleration of 3 on 2 kg becomes a force of 6.
        case ForceMode::Acceleration: f *= mass_; [[fallthrough]];
        case ForceMode::Force: body_->applyForce(f, rel); break;
        case ForceMode::VelocityChange: f *= mass_; [[fallthrough]];
        case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    }
    body_->activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!bt::Finite(torque)) {
        Log::Error("Refused non-finite torque on '" + gameObject().name() + "'");
        return;
    }
    if (!body_ || isKinematic_) return;
    const btVector3 t = bt::ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
        case ForceMode::Acceleration: {
            // Through the inertia tensor, so the angular acceleration is what was asked.
            const btMatrix3x3& invI = body_->getInvInertiaTensorWorld();
            // Bullet stores only the inverse tensor and multiplies torque by it when integrating,
            // so multiplying by the inertia here cancels out and leaves `t`.
            btMatrix3x3 inertia = invI.inverse();
            body_->applyTorque(inertia * t);
            break;
        }
    }
    body_->activate(true);
}

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform().TransformDirection(torque), mode);
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!body_ || isKinematic_) return Vector3(0.f);
    // Linear velocity plus spin cross lever arm: turning at 2 rad/s about +y, a point 1 m along +x
    // gets an extra 2 m/s towards -z.
    return bt::FromBt(body_->getVelocityInLocalPoint(bt::ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void RigidBody::MovePosition(const Vector3& position) {
    if (!bt::Finite(position)) {
        Log::Error("Refused non-finite position for '" + gameObject().name() + "'");
        return;
    }
    transform().position(position);
    // Syncs at once, so Bullet has the new placement before the next step. Without a world only
    // the object moves.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncToBullet();
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
    if (!bt::Finite(rotation)) {
        Log::Error("Refused non-finite rotation for '" + gameObject().name() + "'");
        return;
    }
    transform().rotation(rotation);
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncToBullet();
}

// An index outside the compound, such as the -1 used for "no child", gives the primary collider.
Collider* RigidBody::ColliderForChild(int index) const {
    if (compound_ && index >= 0 && index < static_cast<int>(childColliders_.size()))
        return childColliders_[static_cast<std::size_t>(index)].get();
    return primaryCollider_.get();
}

bool RigidBody::IsSleeping() const {
    return body_ && inWorld_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (body_) body_->activate(true);
}

void RigidBody::ApplyMassProps() {
    if (isKinematic_) {
        // Bullet treats mass 0 as infinite, so contacts cannot push the body. `mass_` is untouched
        // and returns when the body becomes dynamic again.
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        btCollisionShape* shape = body_->getCollisionShape();
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            shape->calculateLocalInertia(mass_, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * mass_ * 0.25f);  // a half-metre ball
        body_->setMassProps(mass_, inertia);
    }
    body_->updateInertiaTensor();
}

void RigidBody::ApplyDamping() {
    // Bullet's damping d decays speed by (1 - d) per second; ours decays as exp(-drag·t).
    const float total = drag_ + surfaceDrag_;
    // The applied values start at -1, which the angular drag setter refuses, so the first call
    // always reaches Bullet.
    if (total == appliedDrag_ && angularDrag_ == appliedAngularDrag_) return;
    appliedDrag_ = total;
    appliedAngularDrag_ = angularDrag_;
    // Bullet scales speed by (1 - d)^dt, which with d = 1 - exp(-drag) equals exp(-drag * dt). A
    // drag of 1 gives d of about 0.632, and a 0.02 s step keeps about 98% of the speed.
    body_->setDamping(1.f - std::exp(-total), 1.f - std::exp(-angularDrag_));
}

void RigidBody::ApplyFlags() {
    const int flags = body_->getCollisionFlags();
    body_->setCollisionFlags(isKinematic_ ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                          : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Comes before setGravity below, which turns the acceleration into a force using the current
    // mass and skips that for a body of infinite mass.
    ApplyMassProps();
    if (isKinematic_) {
        // Drops leftover motion, so a body later made dynamic again does not resume its old speed.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced because the ordinary state setter refuses to leave DISABLE_DEACTIVATION, and the
        // body could then never fall asleep.
        body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    }
    PhysicsWorld* w = PhysicsWorld::Find();
    const Vector3 g = w ? w->gravity() : Vector3(0.f, -9.81f, 0.f);
    if (useGravity_) {
        // The flag decides whether Bullet hands the world's gravity to this body when it is added,
        // so it has to change together with the body's own gravity.
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(bt::ToBt(g));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

}  // namespace engine
