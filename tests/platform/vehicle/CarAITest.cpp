/*
 * Runs AI trucks in a stepped simulation and judges them by what they do: the waypoints they pass,
 * the speeds they reach and the walls they avoid. A test lays out waypoints and perhaps a brake
 * zone or navigation mesh, adds a truck with a CarAI, then ticks the engine at 0.02 seconds a step
 * while sampling position, speed or steering. Loops that wait for the truck have a step limit, so
 * one that gets stuck fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/vehicle/BrakeZone.h"
#include "platform/vehicle/CarAI.h"
#include "platform/vehicle/NavAgent.h"
#include "platform/vehicle/NavCrowd.h"
#include "platform/vehicle/NavMesh.h"
#include "platform/vehicle/NavMeshBuilder.h"
#include "platform/vehicle/TruckScene.h"
#include "platform/vehicle/WaypointContainer.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared, so the engine has to stay above the
// ground that is created in it.
struct AIFixture : ::testing::Test {
    Engine engine;
    GameObject& ground = truck_scene::Ground();

    WaypointContainer& Loop(const std::vector<Vector3>& points) {
        WaypointContainer& w = GameObject::Create("Waypoints").AddComponent<WaypointContainer>();
        for (const Vector3& p : points) w.AddWaypoint(p);
        return w;
    }
    CarAI& AITruck(const Vector3& at, float heading = 0.f) {
        VehicleController& c = truck_scene::Truck("AI truck", "Enemy", at, heading);
        return c.gameObject().AddComponent<CarAI>();
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    }
};

// A waypoint's index is taken modulo the loop's length, either side of it.
TEST_F(AIFixture, WaypointIndicesWrapRoundTheLoop) {
    const std::vector<Vector3> points = {{0, 0, 10}, {10, 0, 0}, {0, 0, -10}};
    const WaypointContainer& loop = Loop(points);
    // In C++ -4 % 3 is -1, which is no valid index; adding the length once more gives 2, the last
    // point of the loop.
    const struct { int index, expected; } cases[] = {{0, 0}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}, {-3, 0}, {-4, 2}, {7, 1}};
    for (const auto& c : cases) EXPECT_LT(glm::distance(loop.Point(c.index), points[c.expected]), 1e-4f) << c.index;
}

TEST_F(AIFixture, FollowsTheWaypointLoopRoundAndStartsOver) {
    const std::vector<Vector3> points = {{0, 0, 40}, {40, 0, 80}, {0, 0, 120}, {-40, 0, 80}};
    Loop(points);
    CarAI& ai = AITruck(Vector3(0.f, 0.5f, 0.f));
    std::vector<int> order;
    std::vector<float> closest(points.size(), 1e9f);
    for (int i = 0; i < 3500; ++i) {
        engine.Tick(0.02f);
        // Records a waypoint when it changes, not on every step, so the list reads as the route
        // taken.
        if (order.empty() || order.back() != ai.currentWaypoint()) order.push_back(ai.currentWaypoint());
        for (std::size_t k = 0; k < points.size(); ++k)
            closest[k] = std::min(closest[k], glm::distance(ai.transform().position(), points[k]));
    }
    // Six entries on a loop of four mean the truck has gone past the last waypoint and on to the
    // early ones again, so the check below also sees the step from 3 to 0.
    ASSERT_GE(order.size(), 6u) << "the truck did not get round";
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % 4);
    // The closest approach to each waypoint must come within the pass radius, with one unit of
    // slack. An index that moved on without the truck going there would fail here.
    for (float d : closest) EXPECT_LT(d, ai.nextWaypointPassRadius + 1.f);
    EXPECT_TRUE(ai.carController()->aiControlled());
    // The guide: a child named "Navigator" at the front wheels.
    NavAgent* guide = ai.navigatorAgent();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->gameObject().name(), "Navigator");
    EXPECT_EQ(guide->transform().parent(), &ai.transform());
    EXPECT_GT(guide->transform().localPosition().z, 0.5f);
    EXPECT_FLOAT_EQ(guide->radius(), 1.f);
    EXPECT_FLOAT_EQ(guide->speed(), 1.f);
    EXPECT_FLOAT_EQ(guide->height(), 1.f);
    EXPECT_EQ(guide->avoidancePriority(), 99);
}

// Fastest speed seen while the truck's z lies in [from, to), over a straight run along +Z.
float FastestBetween(AIFixture& f, CarAI& ai, float from, float to, float* before = nullptr) {
    float fastest = 0.f;
    for (int i = 0; i < 2500 && ai.transform().position().z < to; ++i) {
        f.engine.Tick(0.02f);
        const float z = ai.transform().position().z;
        const float v = ai.carController()->speed();
        if (z >= from) fastest = std::max(fastest, v);
        if (before && z < from - 60.f) *before = std::max(*before, v);
    }
    EXPECT_GE(ai.transform().position().z, to) << "the truck never got there";
    return fastest;
}

TEST_F(AIFixture, SlowsToTheBrakeZoneSpeedInsideIt) {
    Loop({{0, 0, 150}, {0, 0, 300}, {0, 0, 450}});
    // Zone from z = 150 to 250; measured over its far half.
    GameObject& zoneObject = GameObject::Create("Bend");
    zoneObject.transform().position(Vector3(0.f, 0.f, 200.f));
    BrakeZone& zone = zoneObject.AddComponent<BrakeZone>();
    zone.size = Vector3(40.f, 10.f, 100.f);
    zone.targetSpeed = 20.f;
    CarAI& ai = AITruck(Vector3(0.f, 0.5f, 0.f));
    float runUp = 0.f;
    // Measuring from 200 leaves the truck the first 50 units of the zone to brake in. The run-up
    // speed is taken below z = 140, before the zone begins.
    const float inZone = FastestBetween(*this, ai, 200.f, 250.f, &runUp);
    EXPECT_GT(runUp, 40.f);
    EXPECT_LT(inZone, 25.f);
    EXPECT_GT(inZone, 5.f);  // slowed, not stopped

    // Past the zone it speeds up again.
    const float after = FastestBetween(*this, ai, 300.f, 380.f);
    EXPECT_GT(after, 40.f);
}

TEST_F(AIFixture, WithoutBrakeZoneKeepsItsSpeed) {
    Loop({{0, 0, 150}, {0, 0, 300}, {0, 0, 450}});
    CarAI& ai = AITruck(Vector3(0.f, 0.5f, 0.f));
    // The counterpart to the brake zone test: same road, same stretch, no zone. It shows that the
    // truck would otherwise be going faster than 40 here.
    EXPECT_GT(FastestBetween(*this, ai, 200.f, 250.f), 40.f);
}

TEST_F(AIFixture, LimitSpeedHoldsTheTruckBelowItsMaximum) {
    Loop({{0, 0, 150}, {0, 0, 300}, {0, 0, 450}});
    CarAI& ai = AITruck(Vector3(0.f, 0.5f, 0.f));
    ai.limitSpeed = true;
    ai.maximumSpeed = 30.f;
    // The extra unit allows for a slight overshoot of the limit.
    EXPECT_LT(FastestBetween(*this, ai, 100.f, 250.f), 31.f);
}

TEST_F(AIFixture, SmoothedSteeringEasesTheWheelsTowardsTheWantedLock) {
    Loop({{100, 0, 0}});  // hard right: the wanted steering is full lock from the start
    CarAI& ai = AITruck(Vector3(0.f, 0.5f, 0.f));
    VehicleController& car = *ai.carController();
    float expected = 0.f;
    for (int i = 0; i < 4; ++i) {
        engine.Tick(0.02f);
        // Each step closes 20 * 0.02 = 0.4 of the remaining gap to full lock, giving 0.4, 0.64,
        // 0.784 and 0.8704.
        expected += (1.f - expected) * 20.f * 0.02f;
        EXPECT_NEAR(car.steerInput(), expected, 1e-4f) << "step " << i;
    }
    ai.smoothedSteer = false;
    // Back to straight ahead, so that reaching full lock in a single step can only come from
    // steering without easing.
    car.steerInput(0.f);
    engine.Tick(0.02f);
    EXPECT_FLOAT_EQ(car.steerInput(), 1.f);
}

TEST_F(AIFixture, NoWaypointsDisablesTheAIWithAnError) {
    struct Case {
        const char* name;
        bool container;
        const char* why;
    };
    for (const Case& c : {Case{"no container", false, "no waypoint container"},
                          Case{"empty container", true, "the container is empty"}}) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps the first truck out of the second run. The fixture's
        // engine is still alive, so the test relies on new objects going to the latest one, which
        // local.Tick drives.
        Engine local;
        truck_scene::Ground();
        if (c.container) GameObject::Create("Waypoints").AddComponent<WaypointContainer>();
        VehicleController& truck = truck_scene::Truck("AI truck", "Enemy", Vector3(0.f, 0.5f, 0.f));
        CarAI& ai = truck.gameObject().AddComponent<CarAI>();
        // Capturing starts after the component is added, so the error counted below has to come
        // from the steps and not from AddComponent.
        LogCapture cap;
        for (int i = 0; i < 20; ++i) local.Tick(0.02f);
        EXPECT_FALSE(ai.enabled());
        EXPECT_EQ(cap.Count(c.why, LogLevel::Error), 1);  // once: it stops at the first step
        EXPECT_FLOAT_EQ(truck.gasInput(), 0.f);
    }
}

TEST_F(AIFixture, NavigationGuideTakesTheTruckAroundAWall) {
    // A wall straight across the way to the only waypoint; the navigation mesh knows it.
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position(Vector3(0.f, 1.5f, 40.f));
    wall.AddComponent<BoxCollider>(Vector3(40.f, 3.f, 2.f));
    NavMeshBuilder builder;
    builder.AddGround(Vector3(0.f), Vector2(200.f, 200.f));
    // The builder is told about the wall separately, with the same centre and size as the collider
    // above. If one is changed the other must follow, or the planned route and the solid wall no
    // longer agree.
    builder.AddBox(Vector3(0.f, 1.5f, 40.f), Vector3(40.f, 3.f, 2.f));
    engine.System<NavCrowd>().navMesh(builder.Build());

    Loop({{0, 0, 80}});
    CarAI& ai = AITruck(Vector3(0.f, 0.5f, 0.f));
    ai.nextWaypointPassRadius = 6.f;
    ai.limitSpeed = true;
    ai.maximumSpeed = 25.f;
    float closest = 1e9f;
    bool touchedWall = false;
    for (int i = 0; i < 2500; ++i) {
        engine.Tick(0.02f);
        const Vector3 p = ai.transform().position();
        closest = std::min(closest, glm::distance(p, Vector3(0.f, 0.f, 80.f)));
        // The wall covers x -20..20 and z 39..41. The test area adds 1 unit at the ends and 1.5 in
        // front and behind, because p is the truck's position and its body reaches further.
        if (std::abs(p.x) < 21.f && std::abs(p.z - 40.f) < 2.5f) touchedWall = true;
    }
    EXPECT_LT(closest, 6.f);
    EXPECT_FALSE(touchedWall);
}

}  // namespace
