/*
 * Turns a position into metres along a line of points and back into a point further on. The
 * constructor adds up the stretch lengths once; Along and At then convert in opposite directions
 * using that table. Lengths ignore height, but the points returned keep it.
 */
#include "levelplay/RouteStanding.h"

#include <algorithm>
#include <limits>

using engine::Vector3;

namespace {
Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}
}  // namespace

// Stretches of 30 and 40 metres give start_ as 0, 30, 70. The extra last entry is the total, which
// lets Along and At read start_[i + 1] for the final stretch.
RouteStanding::RouteStanding(std::vector<Vector3> points) : points_(std::move(points)) {
    float total = 0.f;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        start_.push_back(total);
        total += glm::length(Flat(points_[i + 1] - points_[i]));
    }
    start_.push_back(total);
}

float RouteStanding::Along(const Vector3& p) const {
    if (points_.size() < 2) return 0.f;
    float best = std::numeric_limits<float>::max(), along = 0.f;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vector3 a = Flat(points_[i]), d = Flat(points_[i + 1]) - a;
        const float length2 = glm::dot(d, d);
        // `t` is the share of the stretch at the nearest spot, clamped to its ends. Two coinciding
        // points would divide by zero, so such a stretch counts as its first point.
        const float t = length2 > 1e-6f ? std::clamp(glm::dot(Flat(p) - a, d) / length2, 0.f, 1.f) : 0.f;
        const float gap = glm::length(Flat(p) - (a + d * t));
        if (gap < best) {
            best = gap;
            along = start_[i] + t * (start_[i + 1] - start_[i]);
        }
    }
    return along;
}

// With starts 0, 30, 70, the value 45 falls in the second stretch at 15 / 40 = 0.375. Anything
// beyond the total gives the last point, so looking ahead near the end settles on the finish.
Vector3 RouteStanding::At(float metres) const {
    if (points_.empty()) return Vector3(0.f);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        if (metres <= start_[i + 1]) {
            const float span = start_[i + 1] - start_[i];
            const float t = span > 1e-6f ? (metres - start_[i]) / span : 0.f;
            return points_[i] + (points_[i + 1] - points_[i]) * std::clamp(t, 0.f, 1.f);
        }
    return points_.back();
}

float RouteStanding::Progress(const Vector3& p) const { return Along(p); }

Vector3 RouteStanding::Ahead(const Vector3& p) const { return At(Along(p) + kLookAhead); }
