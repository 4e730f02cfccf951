#include "platform/vehicle/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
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
    return base + back * distance + Vector3(0.f, height + rise_, 0.f);
}

float CarCamera::WallAhead() const {
    const Transform& t = target_->transform();
    Vector3 ahead = t.forward();
    ahead.y = 0.f;
    if (glm::length(ahead) < 1e-3f || !(wallLook > 0.f)) return 0.f;
    const float open = FirstHit(t.position() + Vector3(0.f, 1.f, 0.f), glm::normalize(ahead), wallLook);
    return 1.f - open / wallLook;
}

float CarCamera::FirstHit(const Vector3& from, const Vector3& direction, float length) const {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return length;
    const Transform& truck = target_->transform();
    // The truck's own colliders (and anything riding on it) are not in the way.
    for (const RaycastHit& hit : world->RaycastAll(from, direction * length, length)) {
        GameObject* go = hit.gameObject();
        if (go && (go == target_.get() || go->transform().IsChildOf(truck))) continue;
        return hit.distance;
    }
    return length;
}

Vector3 CarCamera::Unobstructed(const Vector3& aim, const Vector3& wanted) const {
    const Vector3 along = wanted - aim;
    const float length = glm::length(along);
    if (!(length > 1e-3f)) return wanted;
    const Vector3 direction = along / length;
    // A truck reversing faster than the camera eases away would swallow it.
    const float reach = std::max(length, minimumDistance);
    // How far back the ground level is open: a wall lower than the line of sight still hides
    // the truck's body, so the camera stays on this side of it.
    float flatRoom = reach;
    Vector3 flat(direction.x, 0.f, direction.z);
    if (glm::length(flat) > 1e-3f) {
        flat = glm::normalize(flat);
        const float open = FirstHit(target_->transform().position() + Vector3(0.f, 0.5f, 0.f), flat, reach);
        if (open < reach) flatRoom = std::max(0.f, open - obstacleMargin);
    }
    const auto place = [&](const Vector3& d) {
        float clear = FirstHit(aim, d, reach);
        clear = clear < reach ? std::max(0.f, clear - obstacleMargin) : reach;
        const float flatPart = std::sqrt(d.x * d.x + d.z * d.z);
        if (flatPart * clear > flatRoom) clear = flatRoom / flatPart;
        return aim + d * clear;
    };
    Vector3 best = place(direction);
    constexpr int kSwingSteps = 4;
    for (int step = 1; step <= kSwingSteps && glm::distance(best, aim) < minimumDistance - 1e-4f; ++step) {
        // No room behind: tilt the line towards straight up, short of it so the view keeps a heading.
        const Vector3 at =
            place(glm::normalize(glm::mix(direction, Vector3(0.f, 1.f, 0.f), 0.2f * static_cast<float>(step))));
        if (glm::distance(at, aim) > glm::distance(best, aim)) best = at;
    }
    return best;
}

void CarCamera::Snap() {
    if (!target_) return;
    if (!Engine::FramesDrawn()) {
        unplaced_ = true;
        return;
    }
    unplaced_ = false;
    yaw_ = HeadingOf(target_->transform(), yaw_);
    rise_ = WallAhead() * wallRise;
    const Vector3 aim = target_->transform().position() + Vector3(0.f, lookAtHeight, 0.f);
    transform().position(Unobstructed(aim, DesiredPosition(yaw_)));
    transform().LookAt(aim);
}

void CarCamera::LateUpdate() {
    if (!target_ && !FindTarget()) return;
    if (unplaced_ || !Engine::FramesDrawn()) {
        Snap();
        return;
    }
    const float dt = Time::deltaTime();
    if (!(dt > 0.f)) return;
    const Transform& t = target_->transform();

    // Exponential easing: frame-rate independent, never overshoots.
    const float turn = 1.f - std::exp(-rotationDamping * dt);
    const float follow = 1.f - std::exp(-positionDamping * dt);
    yaw_ += math::DeltaAngle(yaw_, HeadingOf(t, yaw_)) * turn;
    rise_ += (WallAhead() * wallRise - rise_) * follow;
    const Vector3 desired = DesiredPosition(yaw_);
    const Vector3 now = transform().position();
    const Vector3 aim = t.position() + Vector3(0.f, lookAtHeight, 0.f);
    // Eased as before, then never left behind something solid: an obstacle pulls it in at
    // once, and it eases back out once the view is clear.
    transform().position(Unobstructed(aim, now + (desired - now) * follow));
    transform().LookAt(aim);
}

}  // namespace engine
