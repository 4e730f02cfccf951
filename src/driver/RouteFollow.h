#pragma once

#include <memory>
#include <vector>

#include "data/LevelData.h"
#include "driver/LevelSense.h"
#include "platform/core/MathTypes.h"

// The built-in driver in the races and free style: it follows the level's route (or, in free
// style without one, runs up each ramp along its rise) to the finish, slows for the corners,
// takes race ramps steadily and flies free-style ones, and steers past ramps lying across
// the way.
class RouteFollow {
public:
    // Where to drive and how fast (km/h) this frame; `loop` goes round the route for ever.
    void Aim(const std::shared_ptr<const LevelData>& level, LevelSense& sense, const engine::Vector3& at,
             const engine::Vector3& forward, float topSpeed, bool loop, engine::Vector3& aim, float& aimSpeed);

private:
    void BuildPath(const LevelData& level, const engine::Vector3& at, const engine::Vector3& forward);
    // Steers past a ramp that lies across the way but is not approached along its rise.
    static engine::Vector3 AroundRamps(const LevelData& level, const std::vector<LevelSense::RampWay>& ways,
                                       const engine::Vector3& at, const engine::Vector3& target);
    // Lined up with a ramp ahead and running up to it.
    static bool OnRampRunUp(const LevelData& level, const std::vector<LevelSense::RampWay>& ways,
                            const engine::Vector3& at, const engine::Vector3& forward);
    // Speed cap for a ramp ahead (races take ramps steadily, free style flies).
    static float RampCap(const LevelData& level, const engine::Vector3& at, const engine::Vector3& forward, float cap);

    std::vector<engine::Vector3> path_;
    size_t next_ = 0;
    bool pathBuilt_ = false;
};
