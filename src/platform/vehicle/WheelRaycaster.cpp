#include "platform/vehicle/WheelRaycaster.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
struct WheelRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* chassis;
    // The ray starts inside a solid box: the wheel's spring top is in a wall or a block.
    bool startsInside = false;
    WheelRayCallback(const btVector3& f, const btVector3& t, const btCollisionObject* c)
        : ClosestRayResultCallback(f, t), chassis(c) {
        // The default sub-simplex cast is centimetres off on large boxes; wheels feel that.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == chassis || !obj->hasContactResponse()) return false;
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        if (!bt::IsBox(*obj)) return true;
        // Boxes get an exact test here, and Bullet's own is skipped.
        btScalar f;
        btVector3 n;
        if (bt::InBox(*obj, m_rayFromWorld)) const_cast<WheelRayCallback*>(this)->startsInside = true;
        if (bt::RayBox(*obj, m_rayFromWorld, m_rayToWorld, f, n) && f < m_closestHitFraction) {
            auto* self = const_cast<WheelRayCallback*>(this);
            self->m_closestHitFraction = f;
            self->m_collisionObject = obj;
            self->m_hitNormalWorld = n;
            self->m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, f);
        }
        return false;
    }
};
}  // namespace

Collider* WheelRaycaster::Hit(int index) const {
    if (index < 0 || index >= static_cast<int>(count_)) return nullptr;
    return hits_[static_cast<std::size_t>(index)].get();
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback cb(from, to, &chassis_);
    world_.rayTest(from, to, cb);
    if (cb.startsInside) {
        // Wheels stand out past the body, so a truck shoved against a wall puts a spring's top
        // inside it. Cast from there, the ray finds nothing (the floor ends at the wall) and
        // that side sinks until the chassis sits on the floor, wedged. Cast instead from the
        // truck's centre line at the same height and depth, under the body, which no wall
        // reaches: the wheel keeps standing on the floor beside the wall.
        const btTransform& chassis = chassis_.getWorldTransform();
        btVector3 local = chassis.invXform(from);
        local.setX(0);
        const btVector3 inner = chassis * local;
        WheelRayCallback again(inner, inner + (to - from), &chassis_);
        world_.rayTest(inner, inner + (to - from), again);
        return Take(again, result);
    }
    return Take(cb, result);
}

void* WheelRaycaster::Take(const btCollisionWorld::ClosestRayResultCallback& cb, btVehicleRaycasterResult& result) {
    const btRigidBody* body = cb.hasHit() ? btRigidBody::upcast(cb.m_collisionObject) : nullptr;
    Collider* ground = PhysicsWorld::ColliderOf(body);
    if (count_ == hits_.size())
        hits_.emplace_back(ground);
    else if (hits_[count_].get() != ground)
        hits_[count_] = Handle<Collider>(ground);
    ++count_;
    if (!body) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

}  // namespace engine
