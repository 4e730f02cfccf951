#include "driver/ArenaHunt.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/HealthScript.h"
#include "driver/FlatMath.h"
#include "driver/LevelSense.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"

using namespace engine;
using namespace flat;

namespace {

constexpr float kArenaTopSpeed = 95.f;  // km/h
constexpr float kRamRunUp = 25.f;       // m: from here a ram is taken at the speed it needs
constexpr float kRamMargin = 4.f;       // m/s over what the opponent's health asks
constexpr float kGentleRamKmh = 25.f;   // never slower than this into a ram
constexpr float kStillKmh = 3.f;        // an opponent slower than this is clipped, not rammed
constexpr float kClipOffset = 2.4f;     // m beside its centre
constexpr float kClipDistance = 4.f;    // m: closer than this it is driven at as it is
constexpr float kPlanSpeed = 21.f;      // m/s it counts on over a way across an arena

bool Active(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

bool ArenaHunt::InDanger(const LevelData& level, const Vector3& p, float margin) {
    if (level.vortex && FlatDistance(p, level.vortex->center) < level.vortex->radius + margin) return true;
    if (level.pit && FlatDistance(p, level.pit->center) < level.pit->radius * 1.45f + margin) return true;
    return false;
}

std::optional<ArenaIntercept::Circle> ArenaHunt::DangerCircle(const LevelData& level) {
    std::optional<ArenaIntercept::Circle> circle;
    if (level.vortex) circle = ArenaIntercept::Circle{level.vortex->center, level.vortex->radius + 4.f};
    // The pit is square: its corners reach 1.42 radii out.
    if (level.pit && level.pit->radius * 1.45f + 4.f > (circle ? circle->radius : 0.f))
        circle = ArenaIntercept::Circle{level.pit->center, level.pit->radius * 1.45f + 4.f};
    return circle;
}

Vector3 ArenaHunt::AroundDanger(const LevelData& level, const Vector3& at, const Vector3& target) {
    const std::optional<ArenaIntercept::Circle> danger = DangerCircle(level);
    if (!danger || danger->radius <= 0.f) return target;
    const Vector3 center = danger->center;
    const float radius = danger->radius;
    const Vector3 from = Flat(at - center), to = Flat(target - center);
    const float dFrom = glm::length(from);
    if (dFrom < radius) {
        // Inside: straight out, a little round so the pull is crossed, not fought.
        const Vector3 out = dFrom > 0.1f ? from / dFrom : Vector3(0.f, 0.f, -1.f);
        return center + out * (radius + 8.f) + Vector3(-out.z, 0.f, out.x) * 4.f;
    }
    // Does the straight line pass through the circle?
    const Vector3 seg = to - from;
    const float len2 = glm::dot(seg, seg);
    const float t = len2 > 1e-4f ? std::clamp(-glm::dot(from, seg) / len2, 0.f, 1.f) : 0.f;
    if (glm::length(from + seg * t) >= radius) return target;
    // Go round the rim in steps of at most 40 degrees towards the target's side.
    const float a0 = std::atan2(from.x, from.z), a1 = std::atan2(to.x, to.z);
    float delta = a1 - a0;
    while (delta > 3.14159265f) delta -= 6.2831853f;
    while (delta < -3.14159265f) delta += 6.2831853f;
    const float step = std::clamp(delta, -0.7f, 0.7f);
    const float a = a0 + step;
    const float r = radius + 3.f;
    return center + Vector3(std::sin(a) * r, 0.f, std::cos(a) * r);
}

ArenaIntercept::Meeting ArenaHunt::MeetOpponent(const LevelData& level, const Vector3& at, const Vector3& forward,
                                                const GameObject& enemy, const Vector3& p) {
    if (!intercept_) intercept_.emplace(level.waypoints, DangerCircle(level));
    const RigidBody* body = enemy.GetComponent<RigidBody>();
    const Vector3 velocity = body ? body->velocity() : Vector3(0.f);
    if (lastMeet_ && SameBits(lastMeet_->at, at) && SameBits(lastMeet_->forward, forward) &&
        SameBits(lastMeet_->p, p) && SameBits(lastMeet_->velocity, velocity))
        return lastMeet_->meeting;
    const ArenaIntercept::Meeting meeting = intercept_->Meet(at, forward, kPlanSpeed, p, velocity);
    lastMeet_ = MeetAsked{at, forward, p, velocity, meeting};
    return meeting;
}

GameObject* ArenaHunt::PickOpponent(const LevelData& level, const Vector3& at, const Vector3& forward,
                                    ArenaIntercept::Meeting& meeting) {
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    ArenaIntercept::Meeting bestMeeting;
    GameObject* fallback = nullptr;
    float fallbackScore = std::numeric_limits<float>::max();
    ArenaIntercept::Meeting fallbackMeeting;
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
        const HealthScript* h = enemy->GetComponent<HealthScript>();
        if (!h || h->wrecked()) continue;
        const Vector3 p = enemy->transform().position();
        if (p.y < -1.5f) continue;  // falling into the pit already
        // The one that can be met soonest, not the nearest: a near one driving away at full
        // speed is further off than one coming this way.
        const ArenaIntercept::Meeting m = MeetOpponent(level, at, forward, *enemy, p);
        float score = m.inTime ? m.seconds * kPlanSpeed : FlatDistance(at, p) + 100.f;
        // One in the whirlpool's pull is left to it.
        if (InDanger(level, p, 1.f)) score += 200.f;
        if (h->enabled()) {
            if (score < bestScore) bestScore = score, best = enemy, bestMeeting = m;
        } else if (score < fallbackScore) {
            // Still in the garage cut-scene: wait by it, it cannot be hurt yet.
            fallbackScore = score, fallback = enemy, fallbackMeeting = m;
        }
    }
    meeting = best ? bestMeeting : fallbackMeeting;
    return best ? best : fallback;
}

GameObject* ArenaHunt::PickPickup(const LevelData& level, LevelSense& sense, const Vector3& at, float healthFraction) {
    // A shield wrecks the next opponent hit; health is fetched when low.
    const bool shieldWanted = !Constant::isShielded, healthWanted = healthFraction < 0.75f;
    if (!shieldWanted && !healthWanted) return nullptr;
    const LevelLoader* loader = LevelLoader::Current();
    GameObject* root = loader ? loader->levelObject.get() : nullptr;
    const Transform* props = root ? sense.PropsOf(*root) : nullptr;
    if (!props) return nullptr;
    const std::vector<LevelSense::Pickup>& pickups = sense.Pickups(*props);
    const NavMesh* nav = sense.nav();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const LevelSense::Pickup& pickup : pickups) {
        if (!(shieldWanted && pickup.shield) && !(healthWanted && pickup.health)) continue;
        GameObject& p = *pickup.go;
        if (!p.activeInHierarchy()) continue;
        const Vector3 where = p.transform().position();
        if (InDanger(level, where, 2.f)) continue;
        const Handle<GameObject>& handle = pickup.go;
        if (nav && std::find(checked_.begin(), checked_.end(), handle) == checked_.end()) {
            // One behind a wall (a walled-off corner) is not worth the try; asked once.
            checked_.push_back(handle);
            const auto way = nav->CalculatePath(at, where);
            if (way.empty() || FlatDistance(way.back(), where) > 3.f) givenUp_.push_back(handle);
        }
        if (std::find(givenUp_.begin(), givenUp_.end(), handle) != givenUp_.end()) continue;
        if (const float d = FlatDistance(at, where); d < bestDistance) bestDistance = d, best = &p;
    }
    return best;
}

void ArenaHunt::Aim(const LevelData& level, LevelSense& sense, const Vector3& at, const Vector3& forward,
                    const HealthScript* own, Vector3& aim, float& aimSpeed) {
    sense.EnsureNav();
    if (GameObject* pickup = PickPickup(level, sense, at, own ? own->fraction() : 1.f)) {
        // A pickup that is not got closer to in a while is left alone.
        const Vector3 where = pickup->transform().position();
        const float d = FlatDistance(at, where);
        if (Handle<GameObject>(pickup) != chasing_ || d < closest_ - 3.f) {
            chasing_ = Handle<GameObject>(pickup);
            closest_ = d;
            chaseTime_ = 0.f;
        }
        chaseTime_ += Time::deltaTime();
        if (chaseTime_ > 12.f) givenUp_.push_back(chasing_);
        aim = sense.WayTo(at, AroundDanger(level, at, where));
        aimSpeed = 60.f;
        return;
    }
    retarget_ -= Time::deltaTime();
    std::optional<ArenaIntercept::Meeting> picked;
    if (!Active(target_) || retarget_ <= 0.f) {
        ArenaIntercept::Meeting meeting;
        target_ = PickOpponent(level, at, forward, meeting);
        if (target_) picked = meeting;
        retarget_ = 0.5f;
    }
    GameObject* enemy = target_.get();
    if (!enemy) {
        // Nobody to ram (between waves): wait where we are, clear of the pit.
        aim = InDanger(level, at, 2.f) ? AroundDanger(level, at, at) : at + forward * 5.f;
        aimSpeed = InDanger(level, at, 2.f) ? 40.f : 0.f;
        return;
    }
    const Vector3 enemyAt = enemy->transform().position();
    Vector3 point = (picked ? *picked : MeetOpponent(level, at, forward, *enemy, enemyAt)).point;
    const HealthScript* h = enemy->GetComponent<HealthScript>();
    const bool vulnerable = h && h->enabled();
    if (InDanger(level, point, 2.f)) {
        // Never follow one into the whirlpool: wait on the rim nearest to it.
        const Vector3 c = level.vortex ? level.vortex->center : level.pit->center;
        Vector3 out = Flat(point - c);
        const float d = glm::length(out);
        out = d > 0.1f ? out / d : Vector3(0.f, 0.f, -1.f);
        const float r = (level.vortex ? level.vortex->radius : level.pit->radius * 1.45f) + 8.f;
        point = c + out * r;
    }
    // One standing still (wedged against a wall, say) stops a ram dead, and a ram that stops
    // the truck does no harm: go past it instead, close enough to clip its side at speed.
    const auto* enemyCar = enemy->GetComponent<VehicleController>();
    const bool still = vulnerable && enemyCar && enemyCar->speed() < kStillKmh;
    if (still && FlatDistance(at, enemyAt) > kClipDistance) {
        const Vector3 across = glm::normalize(glm::cross(Flat(enemyAt - at), math::Up()));
        point = enemyAt + across * kClipOffset;
    }
    aim = sense.WayTo(at, AroundDanger(level, at, point));
    const float distance = FlatDistance(at, aim);
    aimSpeed = vulnerable ? kArenaTopSpeed : std::min(kArenaTopSpeed, distance * 2.f);
    if (vulnerable && !still && FlatDistance(at, enemyAt) < kRamRunUp) {
        // A ram hits as hard as the truck is fast (and hurts it as much): only as fast as
        // this one needs, and a truck that comes in slower does not climb onto it.
        const float needed = Constant::isShielded ? 0.f : h->currentHealth * 0.5f + kRamMargin;
        aimSpeed = std::clamp(needed * 3.6f, kGentleRamKmh, kArenaTopSpeed);
    }
    if (!vulnerable && distance < 12.f) aimSpeed = 0.f;
}
