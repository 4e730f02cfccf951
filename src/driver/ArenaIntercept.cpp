#include "driver/ArenaIntercept.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

constexpr float kStep = 0.2f;              // seconds between the points tried
constexpr float kTurnSeconds = 1.2f;       // a half turn costs about this much on the way
constexpr float kOffCourseSeconds = 1.5f;  // an opponent off its loop keeps its way about this long

constexpr size_t CountTries() {
    size_t n = 0;
    for (float t = 0.f; t <= ArenaIntercept::kHorizon + 1e-4f; t += kStep) ++n;
    return n;
}
constexpr size_t kTries = CountTries();

Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}

// The way along `seg` from a (at `ca` from the circle's centre, `da` away) to a point `db`
// away goes round a circle of radius r: neither end is in it and the line passes through it.
inline bool GoesRound(const Vector3& ca, const Vector3& seg, float da, float db, float r) {
    if (da <= r || db <= r) return false;  // already in it: the way out is straight
    const float len2 = glm::dot(seg, seg);
    const float t = len2 > 1e-6f ? std::clamp(-glm::dot(ca, seg) / len2, 0.f, 1.f) : 0.f;
    return !(glm::length(ca + seg * t) >= r);  // a NaN counts as going round
}

}  // namespace

ArenaIntercept::ArenaIntercept(std::vector<Vector3> loop, std::optional<Circle> keepOut) : keepOut_(keepOut) {
    for (Vector3& w : loop) w.y = 0.f;
    const size_t n = loop.size();
    legs_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 way = loop[(i + 1) % n] - loop[i];
        legs_.push_back({loop[i], way, glm::dot(way, way), glm::length(way)});
    }
}

ArenaIntercept::OnLoop ArenaIntercept::Nearest(const Vector3& flatP) const {
    // The nearest point of the closed loop. The root is only taken for a leg nearer than the
    // best so far; the first of equal distances stays the nearest.
    OnLoop on;
    on.off = std::numeric_limits<float>::max();
    float best2 = std::numeric_limits<float>::max();
    for (size_t i = 0; i < legs_.size(); ++i) {
        const Leg& leg = legs_[i];
        const float t =
            leg.length2 > 1e-6f ? std::clamp(glm::dot(flatP - leg.start, leg.way) / leg.length2, 0.f, 1.f) : 0.f;
        const Vector3 off = flatP - (leg.start + leg.way * t);
        const float d2 = glm::dot(off, off);
        if (d2 >= best2) continue;
        if (const float d = std::sqrt(d2); d < on.off) on = {i, t, d}, best2 = d2;
    }
    return on;
}

Vector3 ArenaIntercept::Predict(const Vector3& p, const Vector3& velocity, float seconds) const {
    return Along(CourseOf(p, velocity), seconds);
}

ArenaIntercept::Course ArenaIntercept::CourseOf(const Vector3& p, const Vector3& velocity) const {
    Course c;
    c.p = p;
    c.v = Flat(velocity);
    c.speed = glm::length(c.v);
    const size_t n = legs_.size();
    if (n >= 2 && c.speed > 0.5f) {
        const OnLoop on = Nearest(Flat(p));
        const Vector3 dir = legs_[on.seg].way;
        if (on.off < kOnLoop && glm::dot(c.v, dir) > 0.f) {
            c.onLoop = true;
            c.from = legs_[on.seg].start + dir * on.along;
            c.to = (on.seg + 1) % n;
            c.leg = legs_[c.to].start - c.from;
            c.legLength = glm::length(c.leg);
        }
    }
    c.offCourse = n >= 2 && c.speed > 0.5f;
    return c;
}

Vector3 ArenaIntercept::Along(const Course& c, float seconds) const {
    if (c.onLoop) {
        // Walk on round the loop from there, in the order the opponents drive it.
        const size_t n = legs_.size();
        float left = c.speed * seconds;
        Vector3 from = c.from, leg = c.leg;
        float len = c.legLength;
        size_t to = c.to;
        for (size_t guard = 0; guard < 4 * n; ++guard) {
            if (len >= left) return (len > 1e-4f ? from + leg * (left / len) : from) + Vector3(0.f, c.p.y, 0.f);
            left -= len;
            from = legs_[to].start;
            leg = legs_[to].way;
            len = legs_[to].length;
            to = (to + 1) % n;
        }
        return from + Vector3(0.f, c.p.y, 0.f);
    }
    // Off the loop or backing away from a hit: straight on, and not for long, since it heads
    // back for its loop soon.
    return c.p + c.v * (c.offCourse ? std::min(seconds, kOffCourseSeconds) : seconds);
}

float ArenaIntercept::WayLength(const Vector3& a, const Vector3& b) const {
    const Vector3 fa = Flat(a), fb = Flat(b);
    const float straight = glm::length(fb - fa);
    if (!keepOut_ || keepOut_->radius <= 0.f) return straight;
    const Vector3 c = Flat(keepOut_->center);
    const float r = keepOut_->radius;
    const Vector3 ca = fa - c, cb = fb - c;
    const float da = glm::length(ca), db = glm::length(cb);
    if (!GoesRound(ca, fb - fa, da, db, r)) return straight;
    // Along a tangent, round the rim, and off along the other tangent.
    const float between = std::acos(std::clamp(glm::dot(ca, cb) / (da * db), -1.f, 1.f));
    const float arc = between - std::acos(r / da) - std::acos(r / db);
    if (arc <= 0.f) return straight;
    return std::sqrt(da * da - r * r) + std::sqrt(db * db - r * r) + r * arc;
}

float ArenaIntercept::WayLengthAtLeast(const Vector3& flatA, float da, const Vector3& b, float straight) const {
    // WayLength's own steps up to the rim's angles: the way round is the two tangents plus an
    // arc, so never shorter than the tangents; a way that does not go round is the straight one.
    if (!keepOut_ || keepOut_->radius <= 0.f) return straight;
    const Vector3 fb = Flat(b);
    const Vector3 c = Flat(keepOut_->center);
    const float r = keepOut_->radius;
    const Vector3 ca = flatA - c;
    const float db = glm::length(fb - c);
    if (!GoesRound(ca, fb - flatA, da, db, r)) return straight;
    return std::min(straight, std::sqrt(da * da - r * r) + std::sqrt(db * db - r * r));
}

ArenaIntercept::Meeting ArenaIntercept::Meet(const Vector3& at, const Vector3& forward, float speed, const Vector3& p,
                                             const Vector3& velocity) const {
    const Vector3 f = Flat(forward);
    const float fl = glm::length(f);
    const float pace = std::max(speed, 1.f);
    const Course course = CourseOf(p, velocity);
    const Vector3 flatAt = Flat(at);
    const float da = keepOut_ ? glm::length(flatAt - Flat(keepOut_->center)) : 0.f;
    // Turning round first costs time; a point straight ahead costs none.
    const auto need = [&](const Vector3& q, float cosine) {
        const float turn = std::acos(std::clamp(cosine, -1.f, 1.f)) / 3.14159265f * kTurnSeconds;
        return WayLength(at, q) / pace + turn;
    };
    // Most times tried are plainly too early; a cheap lower bound of what each needs rules
    // them out without the angles. Float rounding keeps the order of the bound and the need,
    // so what is picked is exactly what trying every time in full picks.
    struct Try {
        Vector3 q{0.f};
        float t = 0.f, distance = 0.f, cosine = 1.f, atLeast = 0.f, need = 0.f;
        bool bounded = false, exact = false;
    };
    const auto bound = [&](Try& k) {
        k.q = Along(course, k.t);
        const Vector3 to = Flat(k.q - at);
        const float tl = glm::length(to);
        k.distance = tl;
        k.cosine = fl > 1e-4f && tl > 1e-4f ? glm::dot(f, to) / (fl * tl) : 1.f;
        // The angle is never smaller than twice the sine of its half and a third of its cube
        // (the series of asin); the factor is room for rounding.
        const float halfSine = std::sqrt(0.5f * (1.f - std::clamp(k.cosine, -1.f, 1.f)));
        const float angle = (2.f * halfSine + halfSine * halfSine * halfSine / 3.f) * 0.9999f;
        k.atLeast = WayLengthAtLeast(flatAt, da, k.q, tl) / pace + angle / 3.14159265f * kTurnSeconds;
        k.bounded = true;
    };
    // Nor can the player be at a later point in time while it is still further off than the
    // opponent could have come since: the opponent is never further from a point of its way
    // than it drives from there, and the way round the circle is never shorter than the
    // tangent from the player. Rounding is far inside the margins.
    float tangent = std::numeric_limits<float>::max();
    if (keepOut_ && keepOut_->radius > 0.f && da > keepOut_->radius)
        tangent = std::sqrt(da * da - keepOut_->radius * keepOut_->radius) * 0.999f / pace;
    const auto notBefore = [&](float t, float distance) {
        const float ahead = ((distance * 0.999f - 0.1f) / pace - t) / (1.f + course.speed * 1.001f / pace) * 0.999f;
        return std::min(tangent, t + ahead);
    };
    float soonest = notBefore(0.f, glm::length(Flat((course.onLoop ? course.from : course.p) - at)));
    std::array<Try, kTries> tries;
    size_t count = 0;
    for (float t = 0.f; t <= kHorizon + 1e-4f; t += kStep) {
        Try& k = tries[count++];
        k.t = t;
        if (t < soonest) continue;
        bound(k);
        soonest = notBefore(t, k.distance);
        if (k.atLeast > t) continue;
        k.need = need(k.q, k.cosine);
        k.exact = true;
        if (k.need <= t) return {k.q, t, true};
    }
    // None in time: the nearest miss, in full only where the bound does not rule it out.
    Meeting nearest;
    float nearestLate = std::numeric_limits<float>::max();
    for (size_t i = 0; i < count; ++i) {
        Try& k = tries[i];
        if (!k.exact) {
            if (!k.bounded) bound(k);
            if (k.atLeast - k.t >= nearestLate) continue;
            k.need = need(k.q, k.cosine);
        }
        if (k.need - k.t < nearestLate) nearestLate = k.need - k.t, nearest = {k.q, k.t, false};
    }
    return nearest;
}
