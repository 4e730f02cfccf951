#include "platform/vehicle/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void CarCamera::SetPlayerCar(GameObject& car) {
    target_ = Handle<GameObject>(car);
    Snap();
}

bool CarCamera::FindTarget() {
    if (target_) return true;
    GameObject* found = GameObject::FindWithTag(targetTag);
    if (!found) return false;
    SetPlayerCar(*found);
    return true;
}

float CarCamera::HeadingOf(const Transform& t, float fallback) {
    const Vector3 f = t.forward();
    // Nose straight up or down (a flip): keep the heading we had.
    if (f.x * f.x + f.z * f.z < 1e-4f) return fallback;
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

Vector3 CarCamera::DesiredPosition(float yawDegrees) const {
    const Vector3 base = target_->transform().position();
    const float r = yawDegrees * math::kDeg2Rad;
    const Vector3 back(-std::sin(r), 0.f, -std::cos(r));
    return base + back * distance + Vector3(0.f, height, 0.f);
}

Vector3 CarCamera::Unobstructed(const Vector3& aim, const Vector3& wanted) const {
    PhysicsWorld* world = PhysicsWorld::Find();
    const Vector3 along = wanted - aim;
    const float length = glm::length(along);
    if (!world || !(length > 1e-3f)) return wanted;
    const Transform& truck = target_->transform();
    // The truck's own colliders (and anything riding on it) are not in the way.
    for (const RaycastHit& hit : world->RaycastAll(aim, along, length)) {
        GameObject* go = hit.gameObject();
        if (go && (go == target_.get() || go->transform().IsChildOf(truck))) continue;
        return aim + along * (std::max(0.f, hit.distance - obstacleMargin) / length);
    }
    return wanted;
}

void CarCamera::Snap() {
    if (!target_) return;
    yaw_ = HeadingOf(target_->transform(), yaw_);
    const Vector3 aim = target_->transform().position() + Vector3(0.f, lookAtHeight, 0.f);
    transform().position(Unobstructed(aim, DesiredPosition(yaw_)));
    transform().LookAt(target_->transform().position() + Vector3(0.f, lookAtHeight, 0.f));
}

void CarCamera::LateUpdate() {
    if (!target_ && !FindTarget()) return;
    const float dt = Time::deltaTime();
    if (!(dt > 0.f)) return;
    const Transform& t = target_->transform();

    // Exponential easing: frame-rate independent, never overshoots.
    const float turn = 1.f - std::exp(-rotationDamping * dt);
    const float follow = 1.f - std::exp(-positionDamping * dt);
    yaw_ += math::DeltaAngle(yaw_, HeadingOf(t, yaw_)) * turn;
    const Vector3 desired = DesiredPosition(yaw_);
    const Vector3 now = transform().position();
    const Vector3 aim = t.position() + Vector3(0.f, lookAtHeight, 0.f);
    // Eased as before, then never left behind something solid: an obstacle pulls it in at
    // once, and it eases back out once the view is clear.
    transform().position(Unobstructed(aim, now + (desired - now) * follow));
    transform().LookAt(aim);
}

}  // namespace engine
