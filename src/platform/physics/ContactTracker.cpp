#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <bit>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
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
    if (manifoldCache_.size() < static_cast<std::size_t>(count)) manifoldCache_.resize(count);
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (oa->getUserIndex() == bt::kNone || ob->getUserIndex() == bt::kNone) continue;
        const bool trigger = oa->getUserIndex() == bt::kTriggerOwner || ob->getUserIndex() == bt::kTriggerOwner;

        // Manifolds mostly keep their slot from step to step: last step's pair, if the slot
        // still holds the same manifold between the same owners. An owner that leaves the
        // world drops its pairs, whose slots then move on a generation: these miss.
        CachedManifold& cached = manifoldCache_[static_cast<std::size_t>(i)];
        const bool hit = cached.manifold == m && cached.owner0 == oa->getUserPointer() &&
                         cached.owner1 == ob->getUserPointer() && slots_[cached.slot].generation == cached.generation;
        bool swapped = cached.swapped;
        std::uint32_t slot = cached.slot;
        bool isNew = false;
        Component* ea = nullptr;
        Component* eb = nullptr;
        if (!hit) {
            auto entityOf = [](const btCollisionObject* o) -> Component* {
                if (o->getUserIndex() == bt::kBodyOwner) return static_cast<RigidBody*>(o->getUserPointer());
                return static_cast<Collider*>(o->getUserPointer());
            };
            ea = entityOf(oa);
            eb = entityOf(ob);
            if (ea == eb) continue;
            // A body's own trigger does not report the body it rides on.
            if (RigidBody* body = PhysicsWorld::BodyOf(oa); body && body == PhysicsWorld::BodyOf(ob)) continue;
            swapped = ea->instanceId() > eb->instanceId();
            if (swapped) std::swap(ea, eb);
        }
        if (swapped) std::swap(oa, ob);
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

        if (!hit) {
            const PairKey key{ea->instanceId(), eb->instanceId()};
            auto at = std::lower_bound(order_.begin(), order_.end(), key,
                                       [](const Entry& e, const PairKey& k) { return e.key < k; });
            if (at == order_.end() || at->key != key) {
                slot = TakeSlot();
                order_.insert(at, {key, slot});
                isNew = true;
            } else {
                slot = at->slot;
            }
            cached = {m,
                      swapped ? ob->getUserPointer() : oa->getUserPointer(),
                      swapped ? oa->getUserPointer() : ob->getUserPointer(),
                      slot,
                      slots_[slot].generation,
                      swapped};
        }
        Pair& pair = slots_[slot];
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
        if (!((Listens(pair.a, pair.heardA) | Listens(pair.b, pair.heardB)) & Component::kCollisionBits)) continue;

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
            // A compound's manifold mostly stays on the child shape of its first point.
            Collider* pa = compoundA && ia != childA ? PhysicsWorld::ColliderOf(oa, ia) : ca;
            Collider* pb = compoundB && ib != childB ? PhysicsWorld::ColliderOf(ob, ib) : cb;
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

int ContactTracker::pairCount() const {
    return static_cast<int>(
        std::count_if(order_.begin(), order_.end(), [&](const Entry& e) { return !slots_[e.slot].dead; }));
}

std::uint32_t ContactTracker::TakeSlot() {
    if (freeSlots_.empty()) {
        slots_.emplace_back();
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    const std::uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
}

void ContactTracker::FreeSlot(std::uint32_t slot) {
    Pair& p = slots_[slot];
    // As a new pair, but the contact lists keep their room; the manifolds that knew it miss.
    std::vector<ContactPoint> pointsA = std::move(p.forA.contacts());
    std::vector<ContactPoint> pointsB = std::move(p.forB.contacts());
    pointsA.clear();
    pointsB.clear();
    const std::uint32_t generation = p.generation + 1;
    p = Pair{};
    p.generation = generation;
    p.forA.contacts() = std::move(pointsA);
    p.forB.contacts() = std::move(pointsB);
    freeSlots_.push_back(slot);
}

void ContactTracker::ErasePair(std::size_t index) {
    FreeSlot(order_[index].slot);
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ContactTracker::DropPairsOf(std::uint64_t entityId) {
    for (std::size_t i = 0; i < order_.size();) {
        Pair& p = slots_[order_[i].slot];
        if (p.dead || (p.a.entityId != entityId && p.b.entityId != entityId)) {
            ++i;
            continue;
        }
        const bool aGone = p.a.entityId == entityId;
        if (p.delivered) {
            PendingExit exit{aGone ? p.b : p.a, aGone ? p.a : p.b, {}, aGone ? p.forB : p.forA, p.trigger};
            pendingExits_.push_back(std::move(exit));
        }
        if (dispatching_) {
            p.dead = true;
            ++i;
        } else {
            ErasePair(i);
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

std::uint64_t ContactTracker::ListenEpoch() const {
    // Both only grow, so their sum moves whenever either does.
    return GameObject::componentsEpoch() + marksDropped_;
}

std::uint16_t ContactTracker::Listens(const Side& side, Listening& heard) const {
    const std::uint64_t epoch = ListenEpoch();
    if (heard.seen == epoch) return heard.bits;
    heard = {epoch, 0, 0};
    if (const GameObject* go = side.object.get()) {
        const auto& list = go->components();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::uint16_t bits = list[i]->implemented_ & Component::kContactBits;
            heard.bits |= bits;
            if (bits && i < 32) heard.slots |= std::uint32_t{1} << i;
        }
    }
    return heard.bits;
}

void ContactTracker::Deliver(const Side& to, Listening& heard, const Side& other, Collision* data, int kind,
                             bool trigger, const Pair* pair) {
    const std::uint16_t bit = kCallbackBits[trigger ? 1 : 0][kind];
    // Most sides have nobody to call: that answer is kept, so it is asked first.
    if (!(Listens(to, heard) & bit)) return;
    GameObject* go = to.object.get();
    if (!go) return;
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
    const std::uint64_t judged = heard.seen;
    for (std::size_t i = 0;; ++i) {
        // While no component list or mark has changed, the others cannot be called: skipped.
        if (i < 32 && ListenEpoch() == judged) {
            const std::uint32_t rest = heard.slots >> i;
            i = rest ? i + static_cast<std::size_t>(std::countr_zero(rest)) : 32;
        }
        go = to.object.get();
        if (!go || i >= go->components().size()) return;
        if (pair && pair->dead) return;
        if (!InWorld(to.entity, to.isBody)) return;
        Component* c = go->components()[i].get();
        if (!(c->implemented_ & bit) || !c->isActiveAndEnabled()) continue;
        const std::uint64_t components = GameObject::componentsEpoch();
        const std::uint16_t marks = c->implemented_;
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
        // The default callback drops its mark. Only looked at while the component list stayed
        // put (the callback may have destroyed this very component); a change moves the epoch anyway.
        if (GameObject::componentsEpoch() == components && c->implemented_ != marks) ++marksDropped_;
    }
}

void ContactTracker::DeliverPendingExits() {
    while (!pendingExits_.empty()) {
        std::vector<PendingExit> exits;
        exits.swap(pendingExits_);
        for (auto& e : exits) Deliver(e.to, e.heard, e.other, &e.data, kExit, e.trigger);
    }
}

void ContactTracker::Dispatch() {
    DeliverPendingExits();
    dispatching_ = true;
    // Callbacks never add pairs (only Collect does) and pairs dropped meanwhile are only marked
    // dead until the pass ends, so the references below hold.
    bool erase = false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Pair& p = slots_[order_[i].slot];
        if (p.dead) {
            erase = true;
            continue;
        }
        if (!p.touching) {
            // Ended: dead before its exits go out, so a drop from inside them finds nothing.
            p.dead = true;
            erase = true;
            if (p.delivered) {
                Deliver(p.a, p.heardA, p.b, &p.forA, kExit, p.trigger);
                Deliver(p.b, p.heardB, p.a, &p.forB, kExit, p.trigger);
            }
            continue;
        }
        const int kind = p.delivered ? kStay : kEnter;
        p.delivered = true;
        // Asked here first: most pairs have nobody to call on either side.
        const std::uint16_t bit = kCallbackBits[p.trigger ? 1 : 0][kind];
        if (Listens(p.a, p.heardA) & bit) Deliver(p.a, p.heardA, p.b, &p.forA, kind, p.trigger, &p);
        if (!p.dead && (Listens(p.b, p.heardB) & bit)) Deliver(p.b, p.heardB, p.a, &p.forB, kind, p.trigger, &p);
        p.touching = false;  // until the next step sees it again
    }
    dispatching_ = false;
    if (erase) {
        std::size_t kept = 0;
        for (const Entry& e : order_) {
            if (slots_[e.slot].dead)
                FreeSlot(e.slot);
            else
                order_[kept++] = e;
        }
        order_.resize(kept);
    }
    DeliverPendingExits();
}

}  // namespace engine
