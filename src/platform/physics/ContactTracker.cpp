#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace engine {

using bt::FromBt;

namespace {
enum CallbackKind { kEnter, kStay, kExit };
}  // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    // Bodies' surface drag was cleared in PostStep (one walk over the bodies less).
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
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
        if (RigidBody* body = PhysicsWorld::BodyOf(oa); body && body == PhysicsWorld::BodyOf(ob)) continue;
        bool swapped = ea->instanceId() > eb->instanceId();
        if (swapped) {
            std::swap(oa, ob);
            std::swap(ea, eb);
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        const int childA = swapped ? first.m_index1 : first.m_index0;
        const int childB = swapped ? first.m_index0 : first.m_index1;
        Collider* ca = PhysicsWorld::ColliderOf(oa, childA);
        Collider* cb = PhysicsWorld::ColliderOf(ob, childB);
        if (!ca || !cb) continue;

        // Mud and the like slow whatever body rests on them.
        if (!trigger) {
            if (RigidBody* ba = PhysicsWorld::BodyOf(oa); ba && oa->getUserIndex() == bt::kBodyOwner)
                ba->surfaceDrag_ = std::max(ba->surfaceDrag_, cb->material_.extraDrag);
            if (RigidBody* bb = PhysicsWorld::BodyOf(ob); bb && ob->getUserIndex() == bt::kBodyOwner)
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
                s.body = Handle<RigidBody>(PhysicsWorld::BodyOf(o));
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
        RigidBody* ba = PhysicsWorld::BodyOf(oa);
        RigidBody* bb = PhysicsWorld::BodyOf(ob);
        Vector3 impulseA = pair.forA.impulse();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normalA = FromBt(pt.m_normalWorldOnB);
            if (swapped) normalA = -normalA;
            const Vector3 at = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            const int ia = swapped ? pt.m_index1 : pt.m_index0;
            const int ib = swapped ? pt.m_index0 : pt.m_index1;
            Collider* pa = compoundA ? PhysicsWorld::ColliderOf(oa, ia) : ca;
            Collider* pb = compoundB ? PhysicsWorld::ColliderOf(ob, ib) : cb;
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

void ContactTracker::DropPairsOf(std::uint64_t entityId) {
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

bool ContactTracker::HasListeners(const Side& side, const GameObject& go) {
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

void ContactTracker::Deliver(const Side& to, const Side& other, Collision* data, int kind, bool trigger,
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

void ContactTracker::DeliverPendingExits() {
    while (!pendingExits_.empty()) {
        std::vector<PendingExit> exits;
        exits.swap(pendingExits_);
        for (auto& e : exits) Deliver(e.to, e.other, &e.data, kExit, e.trigger);
    }
}

void ContactTracker::Dispatch() {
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

}  // namespace engine
