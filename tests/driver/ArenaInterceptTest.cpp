#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "driver/ArenaIntercept.h"

using engine::Vector3;

namespace {

// A square loop 40 m a side, driven anticlockwise seen from above: +x, then +z, then -x, -z.
std::vector<Vector3> Square() { return {{0.f, 0.f, 0.f}, {40.f, 0.f, 0.f}, {40.f, 0.f, 40.f}, {0.f, 0.f, 40.f}}; }

// A ring of `count` points round the origin, in the order the opponents drive it.
std::vector<Vector3> Ring(float radius, int count) {
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        out.push_back({radius * std::sin(a), 0.f, radius * std::cos(a)});
    }
    return out;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ArenaIntercept, ATruckOnItsLoopIsFollowedRoundTheCorners) {
    const ArenaIntercept plan(Square(), std::nullopt);
    // 10 m before the first corner at 10 m/s: after 3 s it is 20 m up the next side.
    ExpectNear(plan.Predict({30.f, 0.f, 1.f}, {10.f, 0.f, 0.f}, 3.f), {40.f, 0.f, 20.f}, 0.01f);
    // Past the last corner the loop starts again.
    ExpectNear(plan.Predict({0.f, 0.f, 10.f}, {0.f, 0.f, -10.f}, 2.f), {10.f, 0.f, 0.f}, 0.01f);
    // Its height is kept: the loop is drawn on the ground.
    EXPECT_FLOAT_EQ(plan.Predict({30.f, 0.4f, 0.f}, {10.f, 0.f, 0.f}, 1.f).y, 0.4f);
}

TEST(ArenaIntercept, ATruckOffItsLoopOrBackingUpGoesStraightOnForAMomentOnly) {
    const ArenaIntercept plan(Square(), std::nullopt);
    struct Case {
        const char* what;
        Vector3 at, velocity, expected;
    } cases[] = {
        {"standing still", {20.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}},
        {"backing along its loop", {20.f, 0.f, 0.f}, {-4.f, 0.f, 0.f}, {14.f, 0.f, 0.f}},
        {"pushed off its loop", {20.f, 0.f, 20.f}, {4.f, 0.f, 0.f}, {26.f, 0.f, 20.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(plan.Predict(c.at, c.velocity, 5.f), c.expected, 0.01f);
    }
    // Without a loop nothing is known but the way it goes.
    const ArenaIntercept open({}, std::nullopt);
    ExpectNear(open.Predict({0.f, 0.f, 0.f}, {2.f, 0.f, 1.f}, 4.f), {8.f, 0.f, 4.f}, 0.01f);
}

TEST(ArenaIntercept, TheWayGoesRoundTheKeepOutCircle) {
    const ArenaIntercept plan({}, ArenaIntercept::Circle{{0.f, 0.f, 0.f}, 10.f});
    // Clear of it: the straight line.
    EXPECT_NEAR(plan.WayLength({-20.f, 0.f, 15.f}, {20.f, 0.f, 15.f}), 40.f, 1e-3f);
    // Right across it: a tangent, a sixth of the rim and the other tangent.
    const float round = 2.f * std::sqrt(300.f) + 10.f * 3.14159265f / 3.f;
    EXPECT_NEAR(plan.WayLength({0.f, 0.f, -20.f}, {0.f, 0.f, 20.f}), round, 1e-2f);
    // From inside it the way out is straight.
    EXPECT_NEAR(plan.WayLength({0.f, 0.f, 5.f}, {0.f, 0.f, 20.f}), 15.f, 1e-3f);
}

TEST(ArenaIntercept, AnOpponentOnTheRingIsMetComingRoundNotChased) {
    // The ring runs clockwise seen from above: (0, 36), (36, 0), (0, -36), (-36, 0). The
    // player waits on it at (0, -36), outside the keep-out circle.
    const ArenaIntercept plan(Ring(36.f, 12), ArenaIntercept::Circle{{0.f, 0.f, 0.f}, 28.f});
    const Vector3 player(0.f, 0.f, -36.f);

    // Coming this way from (36, 0) at 20 m/s: met between the two of them.
    const ArenaIntercept::Meeting head = plan.Meet(player, {1.f, 0.f, 0.f}, 21.f, {36.f, 0.f, 0.f}, {0.f, 0.f, -20.f});
    EXPECT_TRUE(head.inTime);
    EXPECT_LT(head.seconds, 2.f);
    EXPECT_GT(head.point.x, 0.f);
    EXPECT_LT(head.point.z, 0.f);

    // Just past the player and driving away faster than it can go: a chase never closes, so
    // it is met on the far side, coming round.
    const ArenaIntercept::Meeting round =
        plan.Meet(player, {-1.f, 0.f, 0.f}, 21.f, {-18.f, 0.f, -31.2f}, {-21.6f, 0.f, 12.5f});
    EXPECT_TRUE(round.inTime);
    EXPECT_GT(round.point.x, 0.f);
}

// A meeting is one of the opponent's own predicted places, on its loop or off it, met in
// time or the nearest miss: exactly where Predict puts it at the meeting's time.
TEST(ArenaIntercept, AMeetingIsWherePredictPutsTheOpponentThen) {
    const ArenaIntercept plan(Ring(36.f, 12), ArenaIntercept::Circle{{0.f, 0.f, 0.f}, 14.f});
    struct Case {
        const char* what;
        Vector3 player, forward, p, velocity;
    } cases[] = {
        {"on the ring, coming round", {-30.f, 0.f, 20.f}, {1.f, 0.f, 0.f}, {36.f, 0.f, 0.f}, {0.f, 0.f, -20.f}},
        {"on the ring, going away", {0.f, 0.f, -40.f}, {0.f, 0.f, 1.f}, {30.f, 0.f, 20.f}, {-18.f, 0.f, 12.f}},
        {"off the ring", {0.f, 0.f, -40.f}, {0.f, 0.f, 1.f}, {5.f, 0.f, 60.f}, {6.f, 0.f, 2.f}},
        {"far away and fast", {0.f, 0.f, -40.f}, {0.f, 0.f, -1.f}, {60.f, 0.f, 60.f}, {30.f, 0.f, 30.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ArenaIntercept::Meeting m = plan.Meet(c.player, c.forward, 21.f, c.p, c.velocity);
        const Vector3 there = plan.Predict(c.p, c.velocity, m.seconds);
        EXPECT_EQ(m.point.x, there.x);
        EXPECT_EQ(m.point.z, there.z);
    }
}

// The meeting is the first time tried (every 0.2 s up to the horizon) by which the player can
// be there, way round the circle and half turn counted, else the time it misses by least: the
// quick search must pick exactly what trying each time in full picks, to the last bit.
TEST(ArenaIntercept, TheMeetingIsTheFirstTimeInTimeOrTheNearestMiss) {
    const auto tryEveryTime = [](const ArenaIntercept& plan, const Vector3& at, const Vector3& forward, float speed,
                                 const Vector3& p, const Vector3& velocity) {
        const Vector3 f(forward.x, 0.f, forward.z);
        ArenaIntercept::Meeting nearest;
        float nearestLate = std::numeric_limits<float>::max();
        for (float t = 0.f; t <= ArenaIntercept::kHorizon + 1e-4f; t += 0.2f) {
            const Vector3 q = plan.Predict(p, velocity, t);
            const Vector3 to(q.x - at.x, 0.f, q.z - at.z);
            const float fl = glm::length(f), tl = glm::length(to);
            const float cosine = fl > 1e-4f && tl > 1e-4f ? glm::dot(f, to) / (fl * tl) : 1.f;
            const float turn = std::acos(std::clamp(cosine, -1.f, 1.f)) / 3.14159265f * 1.2f;
            const float need = plan.WayLength(at, q) / std::max(speed, 1.f) + turn;
            if (need <= t) return ArenaIntercept::Meeting{q, t, true};
            if (need - t < nearestLate) nearestLate = need - t, nearest = {q, t, false};
        }
        return nearest;
    };
    const ArenaIntercept plans[] = {
        ArenaIntercept(Ring(36.f, 12), ArenaIntercept::Circle{{0.f, 0.f, 0.f}, 28.f}),
        ArenaIntercept(Ring(50.f, 10), ArenaIntercept::Circle{{3.f, 0.f, -2.f}, 12.f}),
        ArenaIntercept(Square(), std::nullopt),
    };
    const Vector3 forwards[] = {{1.f, 0.f, 0.f}, {0.f, 0.3f, -1.f}, {-0.6f, 0.f, 0.8f}, {0.f, 1.f, 0.f}};
    const float speeds[] = {21.f, 8.f, 0.5f};
    int inTime = 0, missed = 0;
    for (const ArenaIntercept& plan : plans)
        for (float ax = -60.f; ax <= 60.f; ax += 17.f)
            for (float az = -60.f; az <= 60.f; az += 23.f)
                for (int o = 0; o < 12; ++o) {
                    // Opponents round a ring of 40 m, some on it and some off, each way round and at a stop.
                    const float a = 0.5236f * static_cast<float>(o);
                    const Vector3 p(40.f * std::sin(a) + (o % 3 == 0 ? 15.f : 0.f), 0.2f, 40.f * std::cos(a));
                    const float v = o % 4 == 1 ? 0.f : 6.f + 3.f * static_cast<float>(o);
                    const float way = o % 2 ? -1.f : 1.f;
                    const Vector3 velocity(way * v * std::cos(a), 0.f, -way * v * std::sin(a));
                    const Vector3 at(ax, 0.5f, az);
                    const Vector3& forward = forwards[o % 4];
                    const float speed = speeds[(o + static_cast<int>(ax)) % 3 == 0 ? 1 + o % 2 : 0];
                    const ArenaIntercept::Meeting want = tryEveryTime(plan, at, forward, speed, p, velocity);
                    const ArenaIntercept::Meeting got = plan.Meet(at, forward, speed, p, velocity);
                    ASSERT_EQ(got.inTime, want.inTime) << ax << " " << az << " " << o;
                    ASSERT_EQ(got.seconds, want.seconds) << ax << " " << az << " " << o;
                    ASSERT_EQ(got.point, want.point) << ax << " " << az << " " << o;
                    ++(want.inTime ? inTime : missed);
                }
    // Both answers are covered.
    EXPECT_GT(inTime, 100);
    EXPECT_GT(missed, 100);
}

TEST(ArenaIntercept, OneRunningAwayFasterWithNoLoopIsNeverMetInTime) {
    const ArenaIntercept plan({}, std::nullopt);
    const ArenaIntercept::Meeting m =
        plan.Meet(Vector3(0.f), {0.f, 0.f, 1.f}, 10.f, {0.f, 0.f, 10.f}, {0.f, 0.f, 25.f});
    EXPECT_FALSE(m.inTime);
    // The nearest miss is the best it can do: where it is soonest, so still straight ahead.
    EXPECT_NEAR(m.point.x, 0.f, 1e-3f);
    EXPECT_GT(m.point.z, 10.f - 1e-3f);
}

TEST(ArenaIntercept, AStandingOpponentIsMetWhereItStands) {
    const ArenaIntercept plan(Square(), std::nullopt);
    const ArenaIntercept::Meeting m =
        plan.Meet({0.f, 0.f, 20.f}, {1.f, 0.f, 0.f}, 20.f, {20.f, 0.f, 20.f}, Vector3(0.f));
    EXPECT_TRUE(m.inTime);
    ExpectNear(m.point, {20.f, 0.f, 20.f}, 1e-3f);
    EXPECT_NEAR(m.seconds, 1.f, 0.2f + 1e-3f);
}

}  // namespace
