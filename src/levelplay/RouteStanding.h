#pragma once

#include <vector>

#include "levelplay/RaceStanding.h"

// A race measured along the level's route, a line of points ending at the finish: a point
// counts as far along as the nearest spot of the line to it.
class RouteStanding final : public RaceStanding {
public:
    explicit RouteStanding(std::vector<engine::Vector3> points);

    float Progress(const engine::Vector3& p) const override;
    engine::Vector3 Ahead(const engine::Vector3& p) const override;

    // How far past the nearest spot the arrow looks, metres.
    static constexpr float kLookAhead = 25.f;

private:
    // The nearest spot of the line (on the ground plane), as metres along it.
    float Along(const engine::Vector3& p) const;
    engine::Vector3 At(float metres) const;

    std::vector<engine::Vector3> points_;
    std::vector<float> start_;  // metres along the line where each stretch begins
};
