#include "driver/RouteFollow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driver/FlatMath.h"
#include "progress/GameMode.h"

using namespace engine;
using namespace flat;

namespace {

constexpr float kReach = 7.f;  // a route point counts as passed this close
constexpr float kRaceRampSpeed = 70.f;
constexpr float kCornerDecel = 5.f;     // m/s², how hard it plans to brake for a corner
constexpr float kSlowestCorner = 30.f;  // km/h

}  // namespace

void RouteFollow::BuildPath(const LevelData& level, const Vector3& at, const Vector3& forward) {
    pathBuilt_ = true;
    path_.clear();
    next_ = 0;
    const bool freeStyle = level.mode == GameMode::FreeStyle;
    if (!level.route.empty()) {
        path_ = level.route;
    } else if (freeStyle) {
        // No route: run up to each ramp along its rise and over it.
        for (const LevelData::Ramp& r : level.ramps) {
            const Vector3 rise = math::Euler(0.f, r.yaw, 0.f) * math::Forward();
            path_.push_back(r.position - rise * (r.size.z * 0.5f + 26.f));
            path_.push_back(r.position + rise * (r.size.z * 0.5f + 14.f));
        }
    } else if (!level.waypoints.empty()) {
        // The opponents' loop, from the nearest point ahead, once round.
        const auto& w = level.waypoints;
        size_t start = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < w.size(); ++i) {
            const Vector3 to = w[i] - at;
            if (glm::dot(Flat(to), Flat(forward)) <= 0.f) continue;
            if (const float d = FlatDistance(w[i], at); d < best) best = d, start = i;
        }
        for (size_t k = 0; k < w.size(); ++k) path_.push_back(w[(start + k) % w.size()]);
    }
    if (!freeStyle && level.finish) {
        // A route that already runs over the line is not turned back to it.
        const Vector3 finish = level.finish->volume.position;
        const Vector3 last = path_.empty() ? at : path_.back();
        const Vector3 before = path_.size() > 1 ? path_[path_.size() - 2] : at;
        if (path_.empty() || glm::dot(Flat(finish - last), Flat(last - before)) > 0.f) path_.push_back(finish);
        // A point past the line, so the truck does not ease off before it.
        const Vector3 end = path_.back();
        const Vector3 from = path_.size() > 1 ? path_[path_.size() - 2] : at;
        Vector3 dir = Flat(end - from);
        if (glm::length(dir) > 0.1f) path_.push_back(end + glm::normalize(dir) * 30.f);
    }
    if (path_.empty()) path_.push_back(at + forward * 50.f);
}

Vector3 RouteFollow::AroundRamps(const LevelData& level, const std::vector<LevelSense::RampWay>& ways,
                                 const Vector3& at, const Vector3& target) {
    const Vector3 seg = Flat(target - at);
    const float length = glm::length(seg);
    if (length < 1.f) return target;
    const Vector3 dir = seg / length;
    for (size_t i = 0; i < level.ramps.size(); ++i) {
        const LevelData::Ramp& r = level.ramps[i];
        const LevelSense::RampWay& way = ways[i];
        const Vector3 side(way.rise.z, 0.f, -way.rise.x);
        // Taken along its rise a ramp is the way, and so is the way down off a table top;
        // from the side or the top it is a wall.
        if (glm::dot(dir, way.flatRise) > 0.8f) continue;
        if (glm::dot(dir, way.flatRise) < -0.8f && way.offATable) continue;
        const float hx = way.hx, hz = way.hz;
        // Only the metre marks that come near the ramp can fall on it: those within a circle
        // round it a little wider than its corners (the slack covers rounding).
        const Vector3 rel0 = Flat(at - r.position);
        const float closestT = -glm::dot(rel0, dir);
        const float offLine2 = glm::dot(rel0, rel0) - closestT * closestT;
        const float reach = way.reach;
        if (offLine2 > reach * reach) continue;
        const float halfChord = std::sqrt(reach * reach - std::max(offLine2, 0.f));
        const float lastT = std::min(length, closestT + halfChord);
        bool crosses = false;
        for (float t = std::max(0.f, std::floor(closestT - halfChord)); t <= lastT && !crosses; t += 1.f) {
            const Vector3 rel = Flat(at + dir * t - r.position);
            crosses = std::abs(glm::dot(rel, side)) < hx && std::abs(glm::dot(rel, way.flatRise)) < hz;
        }
        if (!crosses) continue;
        // Pass it on the side away from its middle.
        const Vector3 across(-dir.z, 0.f, dir.x);
        const float which = glm::dot(Flat(r.position - at), across) > 0.f ? -1.f : 1.f;
        return Vector3(r.position.x, at.y, r.position.z) + across * (which * (std::max(hx, hz) + 5.f));
    }
    return target;
}

bool RouteFollow::OnRampRunUp(const LevelData& level, const std::vector<LevelSense::RampWay>& ways, const Vector3& at,
                              const Vector3& forward) {
    for (size_t i = 0; i < level.ramps.size(); ++i) {
        const LevelData::Ramp& r = level.ramps[i];
        const Vector3& rise = ways[i].flatRise;
        const Vector3 to = Flat(r.position - at);
        if (glm::dot(Flat(forward), rise) > 0.9f && glm::dot(to, rise) > 0.f &&
            std::abs(glm::dot(to, Vector3(rise.z, 0.f, -rise.x))) < r.size.x * 0.5f &&
            glm::length(to) < r.size.z * 0.5f + 30.f)
            return true;
    }
    return false;
}

float RouteFollow::RampCap(const LevelData& level, const Vector3& at, const Vector3& forward, float cap) {
    for (const LevelData::Ramp& r : level.ramps) {
        const Vector3 to = Flat(r.position - at);
        if (glm::dot(to, Flat(forward)) > 0.f && glm::length(to) < r.size.z * 0.5f + 25.f) return cap;
    }
    return std::numeric_limits<float>::max();
}

void RouteFollow::Aim(const std::shared_ptr<const LevelData>& levelPtr, LevelSense& sense, const Vector3& at,
                      const Vector3& forward, float topSpeed, bool loop, Vector3& aim, float& aimSpeed) {
    const LevelData& level = *levelPtr;
    if (!pathBuilt_) BuildPath(level, at, forward);
    const std::vector<LevelSense::RampWay>& ways = sense.RampWays(levelPtr);
    // Passed: close enough, or beyond the point along its own leg.
    while (next_ < path_.size()) {
        const Vector3& p = path_[next_];
        const Vector3 leg = next_ > 0 ? Flat(p - path_[next_ - 1]) : Flat(p - at);
        const bool beyond = glm::length(leg) > 0.1f && glm::dot(Flat(at - p), leg) > 0.f;
        if (FlatDistance(at, p) > kReach && !beyond) break;
        ++next_;
        if (next_ >= path_.size() && loop) next_ = 0;
        if (loop) break;
    }
    if (next_ >= path_.size()) next_ = path_.size() - 1;
    const Vector3& p = path_[next_];
    aim = AroundRamps(level, ways, at, p);
    // Slow enough to make the turn at the next point. Far enough from it, even the slowest
    // corner leaves the top speed in reach, and its angle is not needed.
    const float d = std::max(FlatDistance(at, aim) - kReach, 0.f);
    const float slowest = kSlowestCorner / 3.6f;
    const bool farFromCorner = std::sqrt(slowest * slowest + 2.f * kCornerDecel * d) * 3.6f >= topSpeed;
    float cornerSpeed = topSpeed;
    const bool hasNext = next_ + 1 < path_.size() || loop;
    if (hasNext && !farFromCorner) {
        const Vector3& after = path_[(next_ + 1) % path_.size()];
        const float corner = std::abs(AngleTo(p - at, after - p));
        cornerSpeed = std::clamp(topSpeed - corner * 1.1f, kSlowestCorner, topSpeed);
    }
    if (aim != p) cornerSpeed = std::min(cornerSpeed, 45.f);
    const float v = cornerSpeed / 3.6f;
    float wanted = std::sqrt(v * v + 2.f * kCornerDecel * d) * 3.6f;
    wanted = std::min(wanted, topSpeed);
    if (level.mode != GameMode::FreeStyle)
        wanted = std::min(wanted, RampCap(level, at, forward, kRaceRampSpeed));
    else if (OnRampRunUp(level, ways, at, forward))
        wanted = topSpeed;  // air time is what free style pays for
    aimSpeed = wanted;
}
