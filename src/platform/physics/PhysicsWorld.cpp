/*
 * Keeps a Bullet dynamics world in step with the engine's colliders and rigid bodies. Registration
 * mostly marks things dirty; Resolve() later finds the body that owns a collider, rebuilds changed
 * bodies and gives static and trigger colliders Bullet objects of their own. In a fixed step
 * PreStep() copies changed transforms to Bullet, the simulation runs, PostStep() writes the
 * results back, and contact callbacks follow last. Transform versions tell moves made outside the
 * simulation from its own. Queries run the same sync first, without stepping, and Bullet objects
 * lead back to their owners through user index and pointer.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {

bool PlacementOk(const Transform& t) {
    return bt::Finite(t.position()) && bt::Finite(t.rotation()) && bt::Finite(t.lossyScale());
}

Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

}  // namespace

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // The trailing `true` asks for the call before each internal step. The loop goes by index
    // because an action may add another while running, which could move the vector's storage.
    world_->setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar dt) {
            auto* self = static_cast<PhysicsWorld*>(w->getWorldUserInfo());
            for (std::size_t i = 0; i < self->preStepActions_.size(); ++i)
                self->preStepActions_[i]->updateAction(w, dt);
        },
        this, true);
}

// Leaves bodies and colliders that live on in a state where a later Unregister() returns at once.
// Objects are taken out from the last to the first, since a removal shortens the array being
// walked.
PhysicsWorld::~PhysicsWorld() {
    // Anything still in the world belongs to components that outlived their scene; take it
    // out so Bullet frees nothing twice.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    for (auto& h : bodies_)
        if (RigidBody* b = h.get()) {
            b->inWorld_ = false;
            b->registered_ = false;
        }
    for (auto& h : colliders_)
        if (Collider* c = h.get()) {
            WatchTransform(*c, false);
            c->syncIndex_ = -1;
            c->ownObject_.reset();
            c->registered_ = false;
        }
}

// The user index tells what the user pointer really is; casting without it could read a Collider
// as a RigidBody. A trigger yields the body it rides on, if any.
RigidBody* PhysicsWorld::BodyOf(const btCollisionObject* obj) {
    switch (obj->getUserIndex()) {
        case bt::kBodyOwner: return static_cast<RigidBody*>(obj->getUserPointer());
        case bt::kStaticOwner:
        case bt::kTriggerOwner: return static_cast<Collider*>(obj->getUserPointer())->attachedRigidbody();
        default: return nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().System<PhysicsWorld>(); }

// Only a body needs the child index, as it can have several colliders; a static or trigger object
// belongs to one, so a mesh's triangle index passed here is simply ignored.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    switch (obj->getUserIndex()) {
        case bt::kStaticOwner:
        case bt::kTriggerOwner: return static_cast<Collider*>(obj->getUserPointer());
        case bt::kBodyOwner: return static_cast<RigidBody*>(obj->getUserPointer())->ColliderForChild(childIndex);
        default: return nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::gravity(const Vector3& value) {
    if (!bt::Finite(value)) {
        Log::Error("Refused non-finite gravity");
        return;
    }
    gravity_ = value;
    world_->setGravity(ToBt(value));
    // Bullet's setGravity() also writes to active bodies in the world, so the bodies' own flags
    // are applied again after it.
    for (auto& h : bodies_)
        if (RigidBody* b = h.get(); b && b->body_) b->ApplyFlags();
}

int PhysicsWorld::objectCount() const { return world_->getNumCollisionObjects(); }

void PhysicsWorld::AddAction(btActionInterface& action) { world_->addAction(&action); }
void PhysicsWorld::RemoveAction(btActionInterface& action) { world_->removeAction(&action); }
void PhysicsWorld::AddPreStepAction(btActionInterface& action) {
    if (std::find(preStepActions_.begin(), preStepActions_.end(), &action) == preStepActions_.end())
        preStepActions_.push_back(&action);
}
void PhysicsWorld::RemovePreStepAction(btActionInterface& action) { std::erase(preStepActions_, &action); }

// --- registration ------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    colliders_.emplace_back(c);
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    // Ends the watch before clearing the index: QueueMoved() casts it to unsigned, where -1
    // becomes 4294967295.
    WatchTransform(c, false);
    c.syncIndex_ = -1;
    ReleaseOwnObject(c);
    if (RigidBody* b = c.attached_.get()) b->shapeDirty_ = true;
    c.attached_.Reset();
    std::erase_if(colliders_, [&](const Handle<Collider>& h) { return !h || h.get() == &c; });
    dirty_ = true;
}

void PhysicsWorld::Register(RigidBody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.shapeDirty_ = true;
    bodies_.emplace_back(b);
    MarkSubtreeDirty(b);
}

void PhysicsWorld::Unregister(RigidBody& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    if (b.inWorld_) {
        // Kept so that a body registered again goes on at the speed it left with; RebuildBody()
        // reads these.
        b.cachedVelocity_ = FromBt(b.body_->getLinearVelocity());
        b.cachedAngularVelocity_ = FromBt(b.body_->getAngularVelocity());
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
    }
    contacts_.DropPairsOf(b.instanceId());
    b.childColliders_.clear();
    b.primaryCollider_.Reset();
    std::erase_if(bodies_, [&](const Handle<RigidBody>& h) { return !h || h.get() == &b; });
    MarkSubtreeDirty(b);
}

void PhysicsWorld::MarkDirty(Collider& c) {
    pendingColliders_.emplace_back(c);
    dirty_ = true;
}

void PhysicsWorld::MarkSubtreeDirty(RigidBody& b) {
    // A body coming or going changes who owns the colliders below it.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->registered_) pendingColliders_.emplace_back(*c);
    dirty_ = true;
}

// Order matters: out of the world first, then the contact pairs, then the object, and last the
// shape it points at. Does nothing without an object, so callers need not check.
void PhysicsWorld::ReleaseOwnObject(Collider& c) {
    if (!c.ownObject_) return;
    world_->removeCollisionObject(c.ownObject_.get());
    contacts_.DropPairsOf(c.instanceId());
    c.ownObject_.reset();
    c.ownShape_.reset();
    c.ownSyncedVersion_ = ~0ull;
}

// --- resolving shapes --------------------------------------------------------------------------

void PhysicsWorld::SyncToBullet() {
    const bool registrations = dirty_;
    Resolve();
    // Nothing came or went and nothing anywhere has moved since the last sync: the walk over
    // every body and collider would find nothing to do (the follow camera asks several times
    // a frame).
    if (!registrations && Transform::versionClock() == syncedAtClock_) return;
    // False leaves damping and the pre-step velocities alone, so a query between steps does not
    // disturb what contacts are measured against.
    PreStep(false);
}

// Runs in a fixed order: dead handles go, queued colliders find their owners, changed bodies are
// rebuilt from the colliders now attached to them, and last the list of colliders with their own
// objects is renumbered.
void PhysicsWorld::Resolve() {
    if (!dirty_) return;
    // Cleared, like the pending list below, before the work starts, so a mark made during it waits
    // for the next call.
    dirty_ = false;
    std::erase_if(colliders_, [](const Handle<Collider>& h) { return !h; });
    std::erase_if(bodies_, [](const Handle<RigidBody>& h) { return !h; });

    // Only colliders whose owner may have changed are looked at again.
    std::vector<Handle<Collider>> pending;
    pending.swap(pendingColliders_);
    for (auto& h : pending) {
        if (!h || !h->registered_) continue;
        Collider& c = *h;
        RigidBody* body = nullptr;
        // The nearest registered body wins, from the collider's own object upwards; an
        // unregistered one is passed over and the search goes on.
        for (GameObject* g = &c.gameObject(); g && !body; g = g->parent())
            if (RigidBody* rb = g->GetComponent<RigidBody>(); rb && rb->registered_) body = rb;

        // A mesh that cannot move gets neither a place in the body nor an object of its own. As a
        // trigger it is let through.
        if (body && !c.isTrigger_ && c.staticOnly()) {
            if (!c.refused_)
                c.Refuse("A static triangle mesh cannot move with the body of '" + body->gameObject().name() + "'");
            body = nullptr;
            if (RigidBody* old = c.attached_.get()) old->shapeDirty_ = true;
            c.attached_.Reset();
            ReleaseOwnObject(c);
            continue;
        }
        // A trigger under a body is attached to it but keeps a separate object, so it adds no
        // shape to the body.
        const bool partOfBody = body && !c.isTrigger_;
        if (c.attached_.get() != body) {
            if (RigidBody* old = c.attached_.get()) old->shapeDirty_ = true;
            if (body) body->shapeDirty_ = true;
            c.attached_ = Handle<RigidBody>(body);
            ReleaseOwnObject(c);  // a static or trigger object of the old owner
        }
        if (partOfBody) {
            // Needed beyond the owner change above: a trigger turned solid under the same body can
            // still have its own object.
            ReleaseOwnObject(c);
        } else if (!c.ownObject_ && !c.refused_) {
            BuildOwnObject(c);
        }
    }
    for (auto& h : bodies_)
        if (h->shapeDirty_) RebuildBody(*h);
    // The old list is kept aside so that colliders missing from the new one can be found by their
    // index of -1 and lose their watch.
    std::vector<Handle<Collider>> previous;
    previous.swap(ownSyncers_);
    for (auto& h : previous)
        if (Collider* c = h.get()) c->syncIndex_ = -1;
    for (auto& h : colliders_)
        if (Collider* c = h.get(); c && SyncsOwnObject(*c)) {
            c->syncIndex_ = static_cast<int>(ownSyncers_.size());
            ownSyncers_.push_back(h);
            WatchTransform(*c, true);
        }
    for (auto& h : previous)
        if (Collider* c = h.get(); c && c->syncIndex_ < 0) WatchTransform(*c, false);
    // Queued positions refer to the old list and mean nothing now, so the next PreStep() walks the
    // whole list instead.
    movedSyncers_.clear();
    syncAllOwn_ = true;
}

// Watch and Unwatch calls stay paired through watching_. The queued flag falls even if the watch
// stays as it was, since Resolve() empties the queue afterwards.
void PhysicsWorld::WatchTransform(Collider& c, bool on) {
    c.moveQueued_ = false;
    if (c.watching_ == on) return;
    c.watching_ = on;
    if (on)
        c.transform().Watch();
    else
        c.transform().Unwatch();
}

void PhysicsWorld::QueueMoved(Collider& c) {
    c.moveQueued_ = true;
    movedSyncers_.push_back(static_cast<std::uint32_t>(c.syncIndex_));
}

bool PhysicsWorld::SyncsOwnObject(const Collider& c) {
    // Colliders that are part of a body (most of them) follow it and have nothing to sync.
    return c.ownObject_ || (!c.refused_ && (c.isTrigger_ || !c.attached_));
}

void PhysicsWorld::BuildOwnObject(Collider& c) {
    const Transform& t = c.transform();
    // Recorded even if the build fails below, so SyncOwnObject() tries again only after the
    // transform changes.
    c.ownSyncedVersion_ = t.version();
    if (!PlacementOk(t)) {
        Log::Error("Non-finite placement of '" + c.gameObject().name() + "'; its collider waits for a valid one");
        return;
    }
    c.ownScale_ = AbsScale(t);
    auto shape = c.CreateShape(c.ownScale_);
    if (!shape) return;
    const Vector3 pos = t.TransformPoint(c.center_);
    const btTransform xf = bt::ToBt(pos, t.rotation());
    if (c.isTrigger_) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape.get());
        obj->setWorldTransform(xf);
        // Bullet must treat a trigger carried by a body as moving, or the masks below would not
        // pair it with static geometry.
        const bool moving = c.attached_.get() != nullptr;
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               (moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        // Bullet skips a pair in which both objects sleep, so the trigger stays awake to notice a
        // sleeping body.
        obj->forceActivationState(DISABLE_DEACTIVATION);
        obj->setUserPointer(&c);
        obj->setUserIndex(bt::kTriggerOwner);
        const int group = btBroadphaseProxy::SensorTrigger |
                          (moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter);
        const int mask =
            moving ? btBroadphaseProxy::AllFilter : (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        c.ownShape_ = std::move(shape);
        c.ownObject_ = std::move(obj);
        world_->addCollisionObject(c.ownObject_.get(), group, mask);
    } else {
        // Static bodies are rigid bodies of mass 0: the vehicle's wheel rays only stand on those.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        info.m_startWorldTransform = xf;
        info.m_friction = c.material_.friction;
        info.m_restitution = c.material_.bounciness;
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(&c);
        body->setUserIndex(bt::kStaticOwner);
        c.ownShape_ = std::move(shape);
        btRigidBody* raw = body.get();
        c.ownObject_ = std::move(body);
        world_->addRigidBody(raw);
    }
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
    b.shapeDirty_ = false;
    if (!b.body_) return;  // not awoken yet
    const Transform& t = b.transform();
    const bool wasInWorld = b.inWorld_;
    btVector3 lin = b.body_->getLinearVelocity(), ang = b.body_->getAngularVelocity();
    if (wasInWorld) {
        // Taken out while its shape changes, so Bullet drops the pairs cached for the old one.
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
    }
    b.syncedVersion_ = t.version();
    if (!PlacementOk(t)) {
        Log::Error("Non-finite placement of '" + b.gameObject().name() + "'; its body waits for a valid one");
        // Lets SyncBody() try again once the transform changes.
        b.placementRefused_ = true;
        return;
    }
    b.placementRefused_ = false;

    // Shapes are placed relative to the centre of mass, which is the Bullet body's origin.
    const Quaternion rot = t.rotation();
    const Quaternion invRot = glm::inverse(rot);
    const Vector3 com = t.TransformPoint(b.centerOfMass_);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Handle<Collider>> owners;
    std::vector<btTransform> locals;
    // The three lists grow together, so index i names the same collider, shape and placement; in a
    // compound it is also the child index.
    for (auto& h : colliders_) {
        Collider* c = h.get();
        if (!c || c->attached_.get() != &b || c->isTrigger_ || c->refused_) continue;
        const Transform& ct = c->transform();
        if (!PlacementOk(ct)) {
            Log::Error("Non-finite placement of collider '" + c->gameObject().name() + "'; left out");
            continue;
        }
        auto shape = c->CreateShape(AbsScale(ct));
        if (!shape) continue;
        // Offset and rotation are turned into the body's own frame: with the body turned 90
        // degrees about Y, a collider 2 units along world +X from the centre of mass lands at
        // local (0, 0, 2).
        locals.push_back(bt::ToBt(invRot * (ct.TransformPoint(c->center_) - com), invRot * ct.rotation()));
        shapes.push_back(std::move(shape));
        owners.emplace_back(*c);
    }

    btCollisionShape* use = b.emptyShape_.get();
    std::unique_ptr<btCompoundShape> compound;
    // One shape at the centre of mass without rotation needs no compound. The absolute value of w
    // is taken because a quaternion and its negative are the same rotation.
    const bool single = shapes.size() == 1 && locals[0].getOrigin().length2() < 1e-10f &&
                        std::abs(std::abs(locals[0].getRotation().w()) - 1.f) < 1e-6f;
    if (single) {
        use = shapes[0].get();
    } else if (!shapes.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
        for (std::size_t i = 0; i < shapes.size(); ++i) compound->addChildShape(locals[i], shapes[i].get());
        use = compound.get();
    }
    b.body_->setCollisionShape(use);
    // Old shapes go only after the body points at the new ones.
    b.compound_ = std::move(compound);
    // After compound_, since the old compound points at the old child shapes.
    b.childShapes_ = std::move(shapes);
    b.childColliders_ = std::move(owners);
    // A Bullet body has one friction and one restitution, so the first collider's material speaks
    // for the whole body.
    b.primaryCollider_ = b.childColliders_.empty() ? Handle<Collider>() : b.childColliders_.front();
    if (Collider* p = b.primaryCollider_.get()) {
        b.body_->setFriction(p->material_.friction);
        b.body_->setRestitution(p->material_.bounciness);
    }

    b.body_->setWorldTransform(bt::ToBt(com, rot));
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.ApplyMassProps();
    b.ApplyDamping();
    if (!wasInWorld) {
        lin = ToBt(b.cachedVelocity_);
        ang = ToBt(b.cachedAngularVelocity_);
    }
    world_->addRigidBody(b.body_.get());
    b.inWorld_ = true;
    // Comes after addRigidBody(), which gives a dynamic body the world's gravity.
    b.ApplyFlags();
    if (!b.isKinematic_) {
        b.body_->setLinearVelocity(lin);
        b.body_->setAngularVelocity(ang);
    }
}

// --- stepping ----------------------------------------------------------------------------------

void PhysicsWorld::SyncBody(RigidBody& b) {
    const Transform& t = b.stepTransform();
    // PostStep() stores the version after its own write, so what differs here was moved from
    // outside the simulation.
    if (t.version() == b.syncedVersion_) return;
    // Stored before the check, so a bad placement is reported once and not every step.
    b.syncedVersion_ = t.version();
    if (!PlacementOk(t)) {
        Log::Error("Refused non-finite placement of '" + b.gameObject().name() + "'; the body stays where it was");
        return;
    }
    if (!b.inWorld_) {
        if (b.placementRefused_) RebuildBody(b);
        return;
    }
    const btTransform xf = bt::ToBt(t.TransformPoint(b.centerOfMass_), t.rotation());
    b.body_->setWorldTransform(xf);
    // With both transforms equal Bullet sees a jump rather than travel, and derives no speed from
    // it.
    b.body_->setInterpolationWorldTransform(xf);
    b.body_->activate(true);
    // Queries may come before the next step, so the broadphase box is updated at once.
    world_->updateSingleAabb(b.body_.get());
}

void PhysicsWorld::PreStep(bool stepping) {
    for (auto& h : bodies_) {
        RigidBody* b = h.get();
        if (!b) continue;
        SyncBody(*b);
        // Before a step, damping and the velocities contacts are measured against are set in
        // the same walk over the bodies (they do not depend on the colliders synced below).
        if (stepping && b->inWorld_) {
            b->ApplyDamping();
            b->preStepVelocity_ = FromBt(b->body_->getLinearVelocity());
            b->preStepAngularVelocity_ = FromBt(b->body_->getAngularVelocity());
        }
    }
    const auto sync = [this](const Handle<Collider>& h) {
        if (Collider* c = h.get()) {
            c->moveQueued_ = false;
            SyncOwnObject(*c);
        }
    };
    if (syncAllOwn_) {
        syncAllOwn_ = false;
        movedSyncers_.clear();
        for (const auto& h : ownSyncers_) sync(h);
    } else if (!movedSyncers_.empty()) {
        // Most of them (ramps, blocks, ground) never move; the ones that did go in the order
        // of the whole list, so Bullet sees the same updates in the same order.
        dueSyncers_.swap(movedSyncers_);
        // Moves queued as 7, 2, 5 are synced as 2, 5, 7.
        std::sort(dueSyncers_.begin(), dueSyncers_.end());
        for (std::uint32_t i : dueSyncers_) sync(ownSyncers_[i]);
        dueSyncers_.clear();
    }
    // Taken after the walk; PostStep() moves bodies later, so the first query after such a step
    // syncs again.
    syncedAtClock_ = Transform::versionClock();
}

void PhysicsWorld::SyncOwnObject(Collider& c) {
    if (!SyncsOwnObject(c)) return;
    const Transform& t = c.transform();
    if (t.version() == c.ownSyncedVersion_) return;
    if (!c.ownObject_) {
        // A static or trigger collider that waited for a valid placement.
        BuildOwnObject(c);
        return;
    }
    c.ownSyncedVersion_ = t.version();
    if (!PlacementOk(t)) {
        Log::Error("Refused non-finite placement of '" + c.gameObject().name() + "'; the collider stays");
        return;
    }
    // A scale change needs a new shape; a move only a new placement.
    if (AbsScale(t) != c.ownScale_) {
        ReleaseOwnObject(c);
        BuildOwnObject(c);
        return;
    }
    c.ownObject_->setWorldTransform(bt::ToBt(t.TransformPoint(c.center_), t.rotation()));
    world_->updateSingleAabb(c.ownObject_.get());
}

// Bodies are written back before contacts are collected, which also lets PostStep() clear surface
// drag ahead of the new contacts. Callbacks run last, outside Bullet's step, so objects they add
// or remove do not disturb a running simulation.
void PhysicsWorld::FixedStep(float dt) {
    Resolve();
    PreStep(true);
    if (stepProbe) stepProbe(true);
    // With 0 substeps Bullet takes one step of exactly dt, without saving up time or
    // interpolating.
    world_->stepSimulation(dt, 0, dt);
    if (stepProbe) stepProbe(false);
    ++stepCount_;
    PostStep();
    contacts_.Collect(*dispatcher_);
    contacts_.Dispatch();
}

void PhysicsWorld::PostStep() {
    for (auto& h : bodies_) {
        RigidBody* b = h.get();
        if (!b) continue;
        b->surfaceDrag_ = 0.f;  // gathered again from this step's contacts
        // A kinematic body is led by its transform and a sleeping one has not moved, so neither is
        // written back.
        if (!b->inWorld_ || b->isKinematic_ || !b->body_->isActive()) continue;
        const btTransform& xf = b->body_->getWorldTransform();
        const Quaternion rot = FromBt(xf.getRotation());
        Transform& t = b->stepTransform();
        // The body's origin is the centre of mass; the object sits that far back from it.
        const Vector3 scaledCom = rot * (b->centerOfMass_ * t.lossyScale());
        // Centre of mass (0, -0.5, 0) at scale 2 without rotation is an offset of (0, -1, 0): a
        // body origin at y 4 puts the object at y 5.
        t.SetPositionAndRotation(FromBt(xf.getOrigin()) - scaledCom, rot);
        // Without this SyncBody() would take the result for an outside move, and place and wake
        // the body again.
        b->syncedVersion_ = t.version();
    }
}

// Sends exits still waiting after a body or collider left the world, so they need no further step.
void PhysicsWorld::EndOfFrame() { contacts_.DeliverPendingExits(); }

// --- queries ---------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    // Brings in transforms changed since the last sync, so the ray meets objects where they are
    // now.
    SyncToBullet();
    return PhysicsQueries::Raycast(*world_, origin, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    SyncToBullet();
    return PhysicsQueries::RaycastAll(*world_, origin, direction, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    SyncToBullet();
    return PhysicsQueries::SphereCast(*world_, origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    SyncToBullet();
    return PhysicsQueries::OverlapSphere(*world_, center, radius, layerMask, triggers);
}

}  // namespace engine
