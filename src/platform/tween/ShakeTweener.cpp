/*
 * Shakes a value along a path of random offsets. Startup reads the start value and draws the whole
 * path once; Apply only looks up a place on it and passes start plus offset to the setter. Later
 * loops therefore repeat the same path, and a given progress gives the same value each time.
 */
#include "platform/tween/ShakeTweener.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Random.h"

namespace engine {

namespace {

constexpr int kMaxSegments = 1 << 16;

// Draws points in a cube and keeps those inside the unit sphere, since normalizing the cube's
// corners too would favour the diagonals. Very short vectors are dropped because dividing by their
// length is imprecise. About half the draws pass, so the fallback after 16 tries is rare.
Vector3 RandomUnitVector() {
    for (int i = 0; i < 16; ++i) {
        const Vector3 v(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f));
        const float len = glm::length(v);
        if (len > 0.05f && len <= 1.f) return v / len;
    }
    return math::Up();
}

// `dir` turned by a random angle of at most `degrees` about a random axis across it.
Vector3 Spread(const Vector3& dir, float degrees) {
    Vector3 axis = glm::cross(dir, RandomUnitVector());
    // The cross product vanishes when both vectors are parallel; if dir also lies along Right, Up
    // is across it.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, math::Right());
    if (glm::length(axis) < 1e-4f) axis = math::Up();
    const float angle = Random::Range(-degrees, degrees);
    return math::AngleAxis(angle, glm::normalize(axis)) * dir;
}

}  // namespace

ShakeTweener::ShakeTweener(Getter getter, Setter setter, float duration, const Vector3& strength, int vibrato,
                           float randomness, bool fadeOut, bool planar)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.f, 180.f)),
      fadeOut_(fadeOut),
      planar_(planar) {
    duration_ = duration;
    SetEase(Ease::Linear);
}

void ShakeTweener::Startup() {
    start_ = getter_ ? getter_() : Vector3(0.f);
    // Capped so a very long shake keeps a bounded path instead of one point per swing.
    const double swings = std::clamp(static_cast<double>(static_cast<float>(vibrato_) * duration_), 2.0,
                                     static_cast<double>(kMaxSegments));
    // A vibrato of 10 over 0.5 s gives 5 segments and 6 points. Points 0 and 5 stay zero, and
    // fading scales the four between by 0.8, 0.6, 0.4 and 0.2. The lower limit of 2 leaves at
    // least one point to swing to.
    const int segments = static_cast<int>(std::lround(swings));
    points_.assign(static_cast<std::size_t>(segments) + 1, Vector3(0.f));
    float angle = Random::Range(0.f, 360.f);
    Vector3 dir = RandomUnitVector();
    for (int i = 1; i < segments; ++i) {
        // Each swing heads back roughly the way the last one came, spread by the randomness.
        Vector3 unit;
        if (planar_) {
            if (i > 1) angle += 180.f + Random::Range(-randomness_, randomness_);
            const float r = angle * math::kDeg2Rad;
            unit = Vector3(std::cos(r), std::sin(r), 0.f);
        } else {
            if (i > 1) dir = Spread(-dir, randomness_);
            unit = dir;
        }
        const float fade = fadeOut_ ? 1.f - static_cast<float>(i) / static_cast<float>(segments) : 1.f;
        points_[static_cast<std::size_t>(i)] = unit * strength_ * fade;
    }
}

bool ShakeTweener::Apply(float eased, int /*loop*/, int /*incrementalLoops*/) {
    if (points_.size() < 2) return true;
    const float segments = static_cast<float>(points_.size() - 1);
    const float at = std::clamp(eased, 0.f, 1.f) * segments;
    // At eased 1 with 6 points, at is 5 but i is held at 4, so points_[i + 1] exists and f = 1
    // lands on the final zero offset.
    const std::size_t i = std::min(static_cast<std::size_t>(at), points_.size() - 2);
    const float f = at - static_cast<float>(i);
    Vector3 value = start_ + points_[i] + (points_[i + 1] - points_[i]) * f;
    if (snapping_) value = glm::round(value);
    if (setter_) setter_(value);
    return true;
}

}  // namespace engine
