#pragma once

#include "platform/core/MathTypes.h"

// How far along a race a point is, and where a driver there heads next. The HUD's place
// and arrow read only this, so the way the course is measured can change under them.
class RaceStanding {
public:
    virtual ~RaceStanding() = default;
    // Metres of the course behind `p` (larger is further on).
    virtual float Progress(const engine::Vector3& p) const = 0;
    // The point to head for from `p`: the next stretch of the course, or the finish.
    virtual engine::Vector3 Ahead(const engine::Vector3& p) const = 0;
};
