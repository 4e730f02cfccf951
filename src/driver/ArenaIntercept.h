#pragma once

#include <optional>
#include <vector>

#include "platform/core/MathTypes.h"

// Where the built-in driver can meet an opponent instead of chasing its tail. Opponents
// drive the level's loop of waypoints in order, often as fast as the player's truck or
// faster, so a chase from behind never closes; the meeting point on the loop ahead of them
// (head-on when that is nearer) does. Ground-plane geometry only: heights are ignored.
class ArenaIntercept {
public:
    // A circle nobody should cross (the whirlpool with a margin); ways to a point go round it.
    struct Circle {
        engine::Vector3 center{0.f};
        float radius = 0.f;
    };
    struct Meeting {
        engine::Vector3 point{0.f};
        float seconds = 0.f;  // until the opponent gets there
        bool inTime = false;  // the player can be there by then
    };

    // A truck this far from the loop drives off it (pushed, stuck, backing off): it goes straight on.
    static constexpr float kOnLoop = 9.f;
    // How far ahead the meeting is looked for.
    static constexpr float kHorizon = 8.f;

    ArenaIntercept(std::vector<engine::Vector3> loop, std::optional<Circle> keepOut);

    // Where a truck at `p` moving at `velocity` is after `seconds`: along the loop at its
    // speed while it is on it and driving forward round it, straight on otherwise.
    engine::Vector3 Predict(const engine::Vector3& p, const engine::Vector3& velocity, float seconds) const;
    // The length of the way from a to b, round the keep-out circle when the line crosses it.
    float WayLength(const engine::Vector3& a, const engine::Vector3& b) const;
    // The earliest point where a truck at `at`, facing `forward` and driving at `speed` m/s,
    // meets the opponent at `p` moving at `velocity`; the nearest miss when none is in time.
    Meeting Meet(const engine::Vector3& at, const engine::Vector3& forward, float speed, const engine::Vector3& p,
                 const engine::Vector3& velocity) const;

private:
    // Where on the loop a truck is: the nearest segment, how far along it, and how far off.
    struct OnLoop {
        size_t seg = 0;
        float along = 0.f;
        float off = 0.f;
    };
    OnLoop Nearest(const engine::Vector3& flatP) const;
    // What Predict needs that does not change with `seconds`: the way round the loop from the
    // truck's place on it, or the straight line and how long it is followed.
    struct Course {
        engine::Vector3 p{0.f}, v{0.f};
        float speed = 0.f;
        bool onLoop = false;
        bool offCourse = false;
        engine::Vector3 from{0.f}, leg{0.f};  // the first leg, from the truck to the next waypoint
        float legLength = 0.f;
        size_t to = 0;
    };
    Course CourseOf(const engine::Vector3& p, const engine::Vector3& velocity) const;
    engine::Vector3 Along(const Course& course, float seconds) const;
    // Each leg of the loop, from waypoint i (on the ground) to the next.
    struct Leg {
        engine::Vector3 start{0.f}, way{0.f};
        float length2 = 0.f, length = 0.f;
    };
    // A lower bound of WayLength(a, b) for a fixed `a`, found without the rim's angles.
    float WayLengthAtLeast(const engine::Vector3& flatA, float da, const engine::Vector3& b, float straight) const;

    std::vector<Leg> legs_;  // the loop itself: each leg starts at its waypoint
    std::optional<Circle> keepOut_;
};
