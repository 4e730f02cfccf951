/*
 * Answers ray, sphere-sweep and sphere-overlap queries by handing Bullet a collector that turns
 * raw hits into colliders and bodies. A query first turns away unusable input, then runs Bullet's
 * test, which asks needsCollision() about candidate objects and reports hits to addSingleResult().
 * The collectors filter twice: by owner index before the test and by layer after it, because a
 * body's colliders may sit on different layers and only the hit tells which was touched. The
 * Bullet world is read as it stands, so placements must be synced beforehand.
 */
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {

// Layer n passes if bit n of the mask is set: layer 3 needs mask & 8. The range check comes first
// because shifting by a negative count, or by 32 and more, is undefined.
bool LayerOk(const Collider* c, int mask) {
    const int layer = c->gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// The direction may have any length but zero, as the queries normalize it afterwards; maxDistance
// must be finite because it fixes the ray's end point.
bool Usable(const Vector3& origin, const Vector3& direction, float maxDistance) {
    return bt::Finite(origin) && bt::Finite(direction) && std::isfinite(maxDistance) && maxDistance > 0.f &&
           glm::length(direction) > 1e-8f;
}

// Serves both ray queries. With `all` unset, `hits` holds at most the nearest hit so far; with it
// set, m_closestHitFraction stays at 1, so Bullet does not cut the ray short at a hit.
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

    // Bullet's own group and mask test is replaced, not extended: only the owner index decides
    // here, and layers wait for Add().
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && obj->getUserIndex() == bt::kTriggerOwner) return false;
        if (obj->getUserIndex() == bt::kNone) return false;
        if (!bt::IsBox(*obj)) return true;
        // Boxes get an exact test here, and Bullet's own is skipped.
        btScalar f;
        btVector3 n;
        // Bullet declares this hook const, though a box hit has to be recorded. Child -1 means no
        // compound child is involved.
        if (bt::RayBox(*obj, from, to, f, n)) const_cast<RayCollector*>(this)->Add(obj, -1, f, n);
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet passes the child's index in m_triangleIndex; a plain shape may
        // come without shape info.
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
        // On equal fractions the hit found first stays.
        if (!all && fraction >= m_closestHitFraction) return;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, fraction));
        hit.normal = FromBt(n.normalized());
        // The fraction runs along the whole ray: 0.25 of 20 units is 5.
        hit.distance = (to - from).length() * fraction;
        hit.collider = c;
        hit.rigidbody = PhysicsWorld::BodyOf(obj);
        m_collisionObject = obj;
        if (all) {
            hits.push_back(hit);
        } else {
            m_closestHitFraction = fraction;
            hits.assign(1, hit);
        }
    }
};

// Keeps the nearest sweep hit whose collider is on a wanted layer; `best` means nothing until
// `found` is set.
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
        // A hit turned away leaves the closest fraction alone, so an object on an unwanted layer
        // does not hide one behind it.
        if (!c || !LayerOk(c, mask) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // The base call stores the fraction and the world-space point and normal read just below.
        ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        best.point = FromBt(m_hitPointWorld);
        best.normal = FromBt(m_hitNormalWorld.normalized());
        // How far the sphere's centre travelled, not the distance to the contact point.
        best.distance = length * r.m_hitFraction;
        best.collider = c;
        best.rigidbody = PhysicsWorld::BodyOf(r.m_hitCollisionObject);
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
        // A positive distance is a gap, so near misses do not count as overlap.
        if (cp.getDistance() > 0.f) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        Collider* c = firstIsProbe ? PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1)
                                   : PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
        // A mesh or compound can report many points for one collider; it is listed once.
        if (c && LayerOk(c, mask) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

bool PhysicsQueries::Raycast(btCollisionWorld& world, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(origin, direction, maxDistance)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * maxDistance);
    RayCollector cb(from, to, layerMask, triggers == QueryTriggerInteraction::Collide, false);
    world.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    // `hit` is written only on success, so a miss leaves the caller's value.
    hit = cb.hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(btCollisionWorld& world, const Vector3& origin,
                                                   const Vector3& direction, float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!Usable(origin, direction, maxDistance)) return {};
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * maxDistance);
    RayCollector cb(from, to, layerMask, triggers == QueryTriggerInteraction::Collide, true);
    world.rayTest(from, to, cb);
    // Bullet reports hits in the order it visits objects, so nearest first has to be made here.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return cb.hits;
}

bool PhysicsQueries::SphereCast(btCollisionWorld& world, const Vector3& origin, float radius, const Vector3& direction,
                                RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(origin, direction, maxDistance) || !std::isfinite(radius) || radius <= 0.f) return false;
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin), to = ToBt(origin + glm::normalize(direction) * maxDistance);
    SweepCollector cb(from, to, layerMask, triggers == QueryTriggerInteraction::Collide);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world.convexSweepTest(&sphere, a, b, cb);
    if (!cb.found) return false;
    hit = cb.best;
    return true;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(btCollisionWorld& world, const Vector3& center, float radius,
                                                     int layerMask, QueryTriggerInteraction triggers) {
    if (!bt::Finite(center) || !std::isfinite(radius) || radius <= 0.f) return {};
    btSphereShape sphere(radius);
    // The probe never joins the world; it and its sphere only need to live through contactTest().
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(layerMask, triggers == QueryTriggerInteraction::Collide, &probe);
    world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
