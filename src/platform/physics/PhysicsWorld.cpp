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
#include "platform/physics/RigidBody.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {

enum CallbackKind { kEnter, kStay, kExit };

bool PlacementOk(const Transform& t) {
    return bt::Finite(t.position()) && bt::Finite(t.rotation()) && bt::Finite(t.lossyScale());
}

Vector3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

RigidBody* BodyOf(const btCollisionObject* obj) {
    switch (obj->getUserIndex()) {
        case bt::kBodyOwner: return static_cast<RigidBody*>(obj->getUserPointer());
        case bt::kStaticOwner:
        case bt::kTriggerOwner: return static_cast<Collider*>(obj->getUserPointer())->attachedRigidbody();
        default: return nullptr;
    }
}

bool LayerOk(const Collider* c, int mask) {
    const int layer = c->gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

bool Usable(const Vector3& origin, const Vector3& direction, float maxDistance) {
    return bt::Finite(origin) && bt::Finite(direction) && std::isfinite(maxDistance) && maxDistance > 0.f &&
           glm::length(direction) > 1e-8f;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    RayCollector(const btVector3& f, const btVector3& t, int m, bool trig, bool every)
        : mask(m), triggers(trig), all(every), from(f), to(t) {
        // Precise on large boxes, where the default cast is centimetres off.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && obj->getUserIndex() == bt::kTriggerOwner) return false;
        if (obj->getUserIndex() == bt::kNone) return false;
        if (!bt::IsBox(*obj)) return true;
        // Boxes get an exact test here, and Bullet's own is skipped.
        btScalar f;
        btVector3 n;
        if (bt::RayBox(*obj, from, to, f, n)) const_cast<RayCollector*>(this)->Add(obj, -1, f, n);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Add(r.m_collisionObject, child, r.m_hitFraction, n);
        return m_closestHitFraction;
    }
    void Add(const btCollisionObject* obj, int child, btScalar fraction, const btVector3& n) {
        Collider* c = PhysicsWorld::ColliderOf(obj, child);
        if (!c || !LayerOk(c, mask)) return;
        if (!all && fraction >= m_closestHitFraction) return;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, fraction));
        hit.normal = FromBt(n.normalized());
        hit.distance = (to - from).length() * fraction;
        hit.collider = c;
        hit.rigidbody = BodyOf(obj);
        m_collisionObject = obj;
        if (all) {
            hits.push_back(hit);
        } else {
            m_closestHitFraction = fraction;
            hits.assign(1, hit);
        }
    }
};

struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    int mask;
    bool triggers;
    RaycastHit best;
    bool found = false;
    float length;
    SweepCollector(const btVector3& f, const btVector3& t, int m, bool trig)
        : ClosestConvexResultCallback(f, t), mask(m), triggers(trig), length((t - f).length()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && obj->getUserIndex() == bt::kTriggerOwner) return false;
        return obj->getUserIndex() != bt::kNone;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, child);
        if (!c || !LayerOk(c, mask) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        best.point = FromBt(m_hitPointWorld);
        best.normal = FromBt(m_hitNormalWorld.normalized());
        best.distance = length * r.m_hitFraction;
        best.collider = c;
        best.rigidbody = BodyOf(r.m_hitCollisionObject);
        found = true;
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    int mask;
    bool triggers;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    OverlapCollector(int m, bool trig, const btCollisionObject* p) : mask(m), triggers(trig), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && obj->getUserIndex() == bt::kTriggerOwner) return false;
        return obj->getUserIndex() != bt::kNone;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.f) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        Collider* c = firstIsProbe ? PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1)
                                   : PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
        if (c && LayerOk(c, mask) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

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
    world_->setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar dt) {
            auto* self = static_cast<PhysicsWorld*>(w->getWorldUserInfo());
            for (std::size_t i = 0; i < self->preStepActions_.size(); ++i)
                self->preStepActions_[i]->updateAction(w, dt);
        },
        this, true);
    pairs_.reserve(512);
}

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
            c->ownObject_.reset();
            c->registered_ = false;
        }
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().System<PhysicsWorld>(); }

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
        b.cachedVelocity_ = FromBt(b.body_->getLinearVelocity());
        b.cachedAngularVelocity_ = FromBt(b.body_->getAngularVelocity());
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
    }
    DropPairsOf(b.instanceId());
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

void PhysicsWorld::ReleaseOwnObject(Collider& c) {
    if (!c.ownObject_) return;
    world_->removeCollisionObject(c.ownObject_.get());
    DropPairsOf(c.instanceId());
    c.ownObject_.reset();
    c.ownShape_.reset();
    c.ownSyncedVersion_ = ~0ull;
}

// --- resolving shapes --------------------------------------------------------------------------

void PhysicsWorld::SyncToBullet() {
    Resolve();
    PreStep(false);
}

void PhysicsWorld::Resolve() {
    if (!dirty_) return;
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
        for (GameObject* g = &c.gameObject(); g && !body; g = g->parent())
            if (RigidBody* rb = g->GetComponent<RigidBody>(); rb && rb->registered_) body = rb;

        if (body && !c.isTrigger_ && c.staticOnly()) {
            if (!c.refused_)
                c.Refuse("A static triangle mesh cannot move with the body of '" + body->gameObject().name() + "'");
            body = nullptr;
            if (RigidBody* old = c.attached_.get()) old->shapeDirty_ = true;
            c.attached_.Reset();
            ReleaseOwnObject(c);
            continue;
        }
        const bool partOfBody = body && !c.isTrigger_;
        if (c.attached_.get() != body) {
            if (RigidBody* old = c.attached_.get()) old->shapeDirty_ = true;
            if (body) body->shapeDirty_ = true;
            c.attached_ = Handle<RigidBody>(body);
            ReleaseOwnObject(c);  // a static or trigger object of the old owner
        }
        if (partOfBody) {
            ReleaseOwnObject(c);
        } else if (!c.ownObject_ && !c.refused_) {
            BuildOwnObject(c);
        }
    }
    for (auto& h : bodies_)
        if (h->shapeDirty_) RebuildBody(*h);
}

void PhysicsWorld::BuildOwnObject(Collider& c) {
    const Transform& t = c.transform();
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
        const bool moving = c.attached_.get() != nullptr;
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               (moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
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
        world_->removeRigidBody(b.body_.get());
        b.inWorld_ = false;
    }
    b.syncedVersion_ = t.version();
    if (!PlacementOk(t)) {
        Log::Error("Non-finite placement of '" + b.gameObject().name() + "'; its body waits for a valid one");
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
        locals.push_back(bt::ToBt(invRot * (ct.TransformPoint(c->center_) - com), invRot * ct.rotation()));
        shapes.push_back(std::move(shape));
        owners.emplace_back(*c);
    }

    btCollisionShape* use = b.emptyShape_.get();
    std::unique_ptr<btCompoundShape> compound;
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
    b.childShapes_ = std::move(shapes);
    b.childColliders_ = std::move(owners);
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
    b.ApplyFlags();
    if (!b.isKinematic_) {
        b.body_->setLinearVelocity(lin);
        b.body_->setAngularVelocity(ang);
    }
}

// --- stepping ----------------------------------------------------------------------------------

void PhysicsWorld::SyncBody(RigidBody& b) {
    const Transform& t = b.stepTransform();
    if (t.version() == b.syncedVersion_) return;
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
    b.body_->setInterpolationWorldTransform(xf);
    b.body_->activate(true);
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
    for (auto& h : colliders_) {
        Collider* c = h.get();
        if (!c) continue;
        // Colliders that are part of a body (most of them) follow it and have nothing to sync:
        // skipped before their transform is even read.
        const bool wantsOwn = c->ownObject_ || (!c->refused_ && (c->isTrigger_ || !c->attached_));
        if (!wantsOwn) continue;
        const Transform& t = c->transform();
        if (t.version() == c->ownSyncedVersion_) continue;
        if (!c->ownObject_) {
            // A static or trigger collider that waited for a valid placement.
            BuildOwnObject(*c);
            continue;
        }
        c->ownSyncedVersion_ = t.version();
        if (!PlacementOk(t)) {
            Log::Error("Refused non-finite placement of '" + c->gameObject().name() + "'; the collider stays");
            continue;
        }
        // A scale change needs a new shape; a move only a new placement.
        if (AbsScale(t) != c->ownScale_) {
            ReleaseOwnObject(*c);
            BuildOwnObject(*c);
            continue;
        }
        c->ownObject_->setWorldTransform(bt::ToBt(t.TransformPoint(c->center_), t.rotation()));
        world_->updateSingleAabb(c->ownObject_.get());
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Resolve();
    PreStep(true);
    if (stepProbe) stepProbe(true);
    world_->stepSimulation(dt, 0, dt);
    if (stepProbe) stepProbe(false);
    ++stepCount_;
    PostStep();
    CollectContacts();
    Dispatch();
}

void PhysicsWorld::PostStep() {
    for (auto& h : bodies_) {
        RigidBody* b = h.get();
        if (!b) continue;
        b->surfaceDrag_ = 0.f;  // gathered again from this step's contacts
        if (!b->inWorld_ || b->isKinematic_ || !b->body_->isActive()) continue;
        const btTransform& xf = b->body_->getWorldTransform();
        const Quaternion rot = FromBt(xf.getRotation());
        Transform& t = b->stepTransform();
        // The body's origin is the centre of mass; the object sits that far back from it.
        const Vector3 scaledCom = rot * (b->centerOfMass_ * t.lossyScale());
        t.SetPositionAndRotation(FromBt(xf.getOrigin()) - scaledCom, rot);
        b->syncedVersion_ = t.version();
    }
}

// --- contacts ------------------------------------------------------------------------------------

void PhysicsWorld::CollectContacts() {
    // Bodies' surface drag was cleared in PostStep (one walk over the bodies less).
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (oa->getUserIndex() == bt::kNone || ob->getUserIndex() == bt::kNone) continue;
        const bool trigger = oa->getUserIndex() == bt::kTriggerOwner || ob->getUserIndex() == bt::kTriggerOwner;

        auto entityOf = [](const btCollisionObject* o) -> Component* {
            if (o->getUserIndex() == bt::kBodyOwner) return static_cast<RigidBody*>(o->getUserPointer());
            return static_cast<Collider*>(o->getUserPointer());
        };
        Component* ea = entityOf(oa);
        Component* eb = entityOf(ob);
        if (ea == eb) continue;
        // A body's own trigger does not report the body it rides on.
        if (RigidBody* body = BodyOf(oa); body && body == BodyOf(ob)) continue;
        bool swapped = ea->instanceId() > eb->instanceId();
        if (swapped) {
            std::swap(oa, ob);
            std::swap(ea, eb);
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        const int childA = swapped ? first.m_index1 : first.m_index0;
        const int childB = swapped ? first.m_index0 : first.m_index1;
        Collider* ca = ColliderOf(oa, childA);
        Collider* cb = ColliderOf(ob, childB);
        if (!ca || !cb) continue;

        // Mud and the like slow whatever body rests on them.
        if (!trigger) {
            if (RigidBody* ba = BodyOf(oa); ba && oa->getUserIndex() == bt::kBodyOwner)
                ba->surfaceDrag_ = std::max(ba->surfaceDrag_, cb->material_.extraDrag);
            if (RigidBody* bb = BodyOf(ob); bb && ob->getUserIndex() == bt::kBodyOwner)
                bb->surfaceDrag_ = std::max(bb->surfaceDrag_, ca->material_.extraDrag);
        }

        const PairKey key{ea->instanceId(), eb->instanceId()};
        // Manifolds mostly keep their slot from step to step: try last step's pair first.
        if (manifoldCache_.size() < static_cast<std::size_t>(count)) manifoldCache_.resize(count);
        auto& cached = manifoldCache_[static_cast<std::size_t>(i)];
        Pair* found = nullptr;
        bool isNew = false;
        if (cached.first == m && cached.second && cached.second->a.entityId == key.first &&
            cached.second->b.entityId == key.second) {
            found = cached.second;
        } else {
            auto [it, inserted] = pairs_.try_emplace(key);
            found = &it->second;
            isNew = inserted;
            cached = {m, found};
        }
        Pair& pair = *found;
        if (isNew) {
            auto fill = [](Side& s, Component* e, const btCollisionObject* o) {
                s.entity = Handle<Component>(e);
                s.entityId = e->instanceId();
                s.object = Handle<GameObject>(&e->gameObject());
                s.body = Handle<RigidBody>(BodyOf(o));
                s.isBody = o->getUserIndex() == bt::kBodyOwner;
                s.tag = e->gameObject().tag();
                s.name = e->gameObject().name();
            };
            fill(pair.a, ea, oa);
            fill(pair.b, eb, ob);
            pair.trigger = trigger;
        }
        // A pair at rest (asleep against asleep or static) keeps last step's data.
        auto resting = [](const btCollisionObject* o) {
            return !o->isActive() || (o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) != 0;
        };
        if (!pair.touching) {
            pair.touching = true;
            pair.heldAtRest = !isNew && pair.delivered && resting(oa) && resting(ob);
            if (pair.heldAtRest) {
                pair.forA.relativeVelocity(Vector3(0.f));
                pair.forB.relativeVelocity(Vector3(0.f));
                continue;
            }
            // Mostly the same colliders as last step: keep the handles (no reference counting).
            if (pair.a.collider.get() != ca) pair.a.collider = Handle<Collider>(ca);
            if (pair.b.collider.get() != cb) pair.b.collider = Handle<Collider>(cb);
            pair.forA.contacts().clear();
            pair.forB.contacts().clear();
            pair.forA.impulse(Vector3(0.f));
            pair.forB.impulse(Vector3(0.f));
        }
        // The pair's other manifolds (one per child shape of a compound) add nothing then.
        if (pair.trigger || pair.heldAtRest) continue;
        // Nobody on either side to read the details: knowing they touch is enough.
        GameObject* ga = pair.a.object.get();
        GameObject* gb = pair.b.object.get();
        if (!(ga && HasListeners(pair.a, *ga)) && !(gb && HasListeners(pair.b, *gb))) continue;

        const bool compoundA = oa->getCollisionShape()->isCompound();
        const bool compoundB = ob->getCollisionShape()->isCompound();
        RigidBody* ba = BodyOf(oa);
        RigidBody* bb = BodyOf(ob);
        Vector3 impulseA = pair.forA.impulse();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normalA = FromBt(pt.m_normalWorldOnB);
            if (swapped) normalA = -normalA;
            const Vector3 at = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            const int ia = swapped ? pt.m_index1 : pt.m_index0;
            const int ib = swapped ? pt.m_index0 : pt.m_index1;
            Collider* pa = compoundA ? ColliderOf(oa, ia) : ca;
            Collider* pb = compoundB ? ColliderOf(ob, ib) : cb;
            if (!pa) pa = ca;
            if (!pb) pb = cb;
            pair.forA.contacts().push_back({at, normalA, pt.getDistance(), pa, pb});
            pair.forB.contacts().push_back({at, -normalA, pt.getDistance(), pb, pa});
            impulseA += normalA * pt.getAppliedImpulse();
        }
        pair.forA.impulse(impulseA);
        pair.forB.impulse(-impulseA);
        // Closing speed from the velocities before this step, at the first contact point.
        const Vector3 at = pair.forA.contacts().front().point;
        auto pointVelocity = [&](RigidBody* body) {
            if (!body || !body->inWorld_ || body->isKinematic_) return Vector3(0.f);
            const Vector3 r = at - FromBt(body->body_->getCenterOfMassPosition());
            return body->preStepVelocity_ + glm::cross(body->preStepAngularVelocity_, r);
        };
        const Vector3 rel = pointVelocity(bb) - pointVelocity(ba);
        pair.forA.relativeVelocity(rel);
        pair.forB.relativeVelocity(-rel);
    }
}

void PhysicsWorld::DropPairsOf(std::uint64_t entityId) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.a.entityId == entityId || p.b.entityId == entityId) {
            const bool aGone = p.a.entityId == entityId;
            if (p.dead) {
                ++it;
                continue;
            }
            if (p.delivered) {
                PendingExit exit{aGone ? p.b : p.a, aGone ? p.a : p.b, aGone ? p.forB : p.forA, p.trigger};
                pendingExits_.push_back(std::move(exit));
            }
            if (dispatching_) {
                p.dead = true;
                ++it;
            } else {
                it = pairs_.erase(it);
                manifoldCache_.clear();
            }
        } else {
            ++it;
        }
    }
}

namespace {
bool InWorld(const Handle<Component>& entity, bool isBody) {
    Component* e = entity.get();
    if (!e) return false;
    if (isBody) return static_cast<RigidBody*>(e)->inWorld();
    return e->isActiveAndEnabled();
}
}  // namespace

bool PhysicsWorld::HasListeners(const Side& side, const GameObject& go) {
    // Most touching objects carry only physics parts; a new component (always appended)
    // changes the count or the last id, and the answer is worked out again.
    const auto& list = go.components();
    const std::uint64_t last = list.empty() ? 0 : list.back()->instanceId();
    if (list.size() == side.seenCount && last == side.seenLast) return side.listeners;
    side.seenCount = list.size();
    side.seenLast = last;
    side.listeners = false;
    for (const auto& c : list) {
        Component* p = c.get();
        if (dynamic_cast<Transform*>(p) || dynamic_cast<Collider*>(p) || dynamic_cast<RigidBody*>(p) ||
            dynamic_cast<ConstantForce*>(p))
            continue;
        side.listeners = true;
        break;
    }
    return side.listeners;
}

void PhysicsWorld::Deliver(const Side& to, const Side& other, Collision* data, int kind, bool trigger,
                           const Pair* pair) {
    GameObject* go = to.object.get();
    // Most sides have nobody to call: that answer is cached, so it is asked first.
    if (!go || !HasListeners(to, *go)) return;
    if (!InWorld(to.entity, to.isBody)) return;
    if (trigger && !other.collider) return;  // nothing to hand over

    if (!trigger) {
        data->rigidbody(other.body.get());
        data->collider(other.collider.get());
        GameObject* og = other.object.get();
        data->gameObject(og);
        if (og) {
            if (data->tag() != og->tag()) data->tag(og->tag());
            if (data->name() != og->name()) data->name(og->name());
        } else {
            data->tag(other.tag);
            data->name(other.name);
        }
    }
    // By index, re-checked every time: callbacks may add, disable or destroy components,
    // the object itself, or take either side out of the world.
    for (std::size_t i = 0;; ++i) {
        go = to.object.get();
        if (!go || i >= go->components().size()) return;
        if (pair && pair->dead) return;
        if (!InWorld(to.entity, to.isBody)) return;
        Component* c = go->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        try {
            if (trigger) {
                Collider* oc = other.collider.get();
                if (!oc) return;
                if (kind == kEnter)
                    c->OnTriggerEnter(*oc);
                else if (kind == kStay)
                    c->OnTriggerStay(*oc);
                else
                    c->OnTriggerExit(*oc);
            } else {
                if (kind == kEnter)
                    c->OnCollisionEnter(*data);
                else if (kind == kStay)
                    c->OnCollisionStay(*data);
                else
                    c->OnCollisionExit(*data);
            }
        } catch (const std::exception& e) {
            Log::Error("Contact callback on '" + to.name + "' threw: " + e.what());
        } catch (...) {
            Log::Error("Contact callback on '" + to.name + "' threw");
        }
    }
}

void PhysicsWorld::DeliverPendingExits() {
    while (!pendingExits_.empty()) {
        std::vector<PendingExit> exits;
        exits.swap(pendingExits_);
        for (auto& e : exits) Deliver(e.to, e.other, &e.data, kExit, e.trigger);
    }
}

void PhysicsWorld::Dispatch() {
    DeliverPendingExits();
    dispatching_ = true;
    // Pairs dropped by callbacks are only marked dead until the pass ends (map nodes stay
    // put), so the references below hold.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.dead) {
            ++it;
            continue;
        }
        if (!p.touching) {
            // Ended: the exit goes out from a copy, since the pair is erased first.
            Pair ended = std::move(p);
            it = pairs_.erase(it);
            manifoldCache_.clear();
            if (ended.delivered) {
                Deliver(ended.a, ended.b, &ended.forA, kExit, ended.trigger);
                Deliver(ended.b, ended.a, &ended.forB, kExit, ended.trigger);
            }
            continue;
        }
        const int kind = p.delivered ? kStay : kEnter;
        p.delivered = true;
        Deliver(p.a, p.b, &p.forA, kind, p.trigger, &p);
        if (!p.dead) Deliver(p.b, p.a, &p.forB, kind, p.trigger, &p);
        p.touching = false;  // until the next step sees it again
        ++it;
    }
    dispatching_ = false;
    if (std::erase_if(pairs_, [](const auto& entry) { return entry.second.dead; }) > 0) manifoldCache_.clear();
    DeliverPendingExits();
}

void PhysicsWorld::EndOfFrame() { DeliverPendingExits(); }

// --- queries ---------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(origin, direction, maxDistance)) return false;
    SyncToBullet();
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * maxDistance);
    RayCollector cb(from, to, layerMask, triggers == QueryTriggerInteraction::Collide, false);
    world_->rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front();
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(origin, direction, maxDistance)) return {};
    SyncToBullet();
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * maxDistance);
    RayCollector cb(from, to, layerMask, triggers == QueryTriggerInteraction::Collide, true);
    world_->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return cb.hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(origin, direction, maxDistance) || !std::isfinite(radius) || radius <= 0.f) return false;
    SyncToBullet();
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * maxDistance);
    SweepCollector cb(from, to, layerMask, triggers == QueryTriggerInteraction::Collide);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world_->convexSweepTest(&sphere, a, b, cb);
    if (!cb.found) return false;
    hit = cb.best;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!bt::Finite(center) || !std::isfinite(radius) || radius <= 0.f) return {};
    SyncToBullet();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(layerMask, triggers == QueryTriggerInteraction::Collide, &probe);
    world_->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
