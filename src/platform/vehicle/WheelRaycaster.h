#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"

class btCollisionObject;
class btDynamicsWorld;

namespace engine {

class Collider;

// A truck's wheel rays: they skip the truck's own chassis and anything that does not push
// back (triggers), and remember the collider each wheel stood on, since Bullet keeps only a
// stand-in ground body per wheel. Handles, because the ground may be destroyed or
// disabled before the hits are read.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // The collider ray `index` hit since the last ClearHits (rays are cast in wheel order);
    // null for a miss, a ground that has gone, or one that is not ours.
    Collider* Hit(int index) const;
    void ClearHits() { count_ = 0; }

private:
    // Notes the hit (or the miss) of the next wheel and hands it to Bullet.
    void* Take(const btCollisionWorld::ClosestRayResultCallback& cb, btVehicleRaycasterResult& result);

    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    // Kept from step to step: a wheel mostly stands on what it stood on before, and a
    // handle that is kept costs nothing, where a new one counts references.
    std::vector<Handle<Collider>> hits_;
    std::size_t count_ = 0;
};

}  // namespace engine
