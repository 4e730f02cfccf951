#include "levelplay/ArenaIntercept.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

constexpr float kStep = 0.2f;           // seconds between the points tried
constexpr float kTurnSeconds = 1.2f;    // a half turn costs about this much on the way
constexpr float kOffCourseSeconds = 1.5f;  // an opponent off its loop keeps its way about this long

Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

ArenaIntercept::ArenaIntercept(std::vector<Vector3> loop, std::optional<Circle> keepOut)
    : loop_(std::move(loop)), keepOut_(keepOut) {
    for (Vector3& w : loop_) w.y = 0.f;
}

ArenaIntercept::OnLoop ArenaIntercept::Nearest(const Vector3& flatP) const {
    // The nearest point of the closed loop.
    const size_t n = loop_.size();
    OnLoop on;
    on.off = std::numeric_limits<float>::max();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = loop_[i], b = loop_[(i + 1) % n];
        const Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-6f ? std::clamp(glm::dot(flatP - a, ab) / len2, 0.f, 1.f) : 0.f;
        if (const float d = glm::length(flatP - (a + ab * t)); d < on.off) on = {i, t, d};
    }
    return on;
}

Vector3 ArenaIntercept::Predict(const Vector3& p, const Vector3& velocity, float seconds) const {
    return PredictFrom(Nearest(Flat(p)), p, velocity, seconds);
}

Vector3 ArenaIntercept::PredictFrom(const OnLoop& on, const Vector3& p, const Vector3& velocity,
                                    float seconds) const {
    const Vector3 v = Flat(velocity);
    const float speed = glm::length(v);
    const size_t n = loop_.size();
    if (n >= 2 && speed > 0.5f) {
        const size_t seg = on.seg;
        const float along = on.along, best = on.off;
        const Vector3 dir = loop_[(seg + 1) % n] - loop_[seg];
        if (best < kOnLoop && glm::dot(v, dir) > 0.f) {
            // Walk on round the loop from there, in the order the opponents drive it.
            float left = speed * seconds;
            Vector3 from = loop_[seg] + dir * along;
            size_t to = (seg + 1) % n;
            for (size_t guard = 0; guard < 4 * n; ++guard) {
                const Vector3 leg = loop_[to] - from;
                const float len = glm::length(leg);
                if (len >= left) return (len > 1e-4f ? from + leg * (left / len) : from) + Vector3(0.f, p.y, 0.f);
                left -= len;
                from = loop_[to];
                to = (to + 1) % n;
            }
            return from + Vector3(0.f, p.y, 0.f);
        }
    }
    // Off the loop or backing away from a hit: straight on, and not for long, since it heads
    // back for its loop soon.
    const bool offCourse = n >= 2 && speed > 0.5f;
    return p + v * (offCourse ? std::min(seconds, kOffCourseSeconds) : seconds);
}

float ArenaIntercept::WayLength(const Vector3& a, const Vector3& b) const {
    const Vector3 fa = Flat(a), fb = Flat(b);
    const float straight = glm::length(fb - fa);
    if (!keepOut_ || keepOut_->radius <= 0.f) return straight;
    const Vector3 c = Flat(keepOut_->center);
    const float r = keepOut_->radius;
    const Vector3 ca = fa - c, cb = fb - c;
    const float da = glm::length(ca), db = glm::length(cb);
    if (da <= r || db <= r) return straight;  // already in it: the way out is straight
    const Vector3 seg = fb - fa;
    const float len2 = glm::dot(seg, seg);
    const float t = len2 > 1e-6f ? std::clamp(-glm::dot(ca, seg) / len2, 0.f, 1.f) : 0.f;
    if (glm::length(ca + seg * t) >= r) return straight;
    // Along a tangent, round the rim, and off along the other tangent.
    const float between = std::acos(std::clamp(glm::dot(ca, cb) / (da * db), -1.f, 1.f));
    const float arc = between - std::acos(r / da) - std::acos(r / db);
    if (arc <= 0.f) return straight;
    return std::sqrt(da * da - r * r) + std::sqrt(db * db - r * r) + r * arc;
}

ArenaIntercept::Meeting ArenaIntercept::Meet(const Vector3& at, const Vector3& forward, float speed, const Vector3& p,
                                             const Vector3& velocity) const {
    const Vector3 f = Flat(forward);
    const float fl = glm::length(f);
    Meeting nearest;
    float nearestLate = std::numeric_limits<float>::max();
    const OnLoop on = Nearest(Flat(p));
    for (float t = 0.f; t <= kHorizon + 1e-4f; t += kStep) {
        const Vector3 q = PredictFrom(on, p, velocity, t);
        const Vector3 to = Flat(q - at);
        const float tl = glm::length(to);
        // Turning round first costs time; a point straight ahead costs none.
        const float cosine = fl > 1e-4f && tl > 1e-4f ? glm::dot(f, to) / (fl * tl) : 1.f;
        const float turn = std::acos(std::clamp(cosine, -1.f, 1.f)) / 3.14159265f * kTurnSeconds;
        const float need = WayLength(at, q) / std::max(speed, 1.f) + turn;
        if (need <= t) return {q, t, true};
        if (need - t < nearestLate) nearestLate = need - t, nearest = {q, t, false};
    }
    return nearest;
}
