#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/NavAgent.h"
#include "platform/vehicle/NavCrowd.h"
#include "platform/vehicle/NavMesh.h"
#include "platform/vehicle/NavMeshBuilder.h"

using namespace engine;

namespace {

// A 40 x 40 floor with a wall across the middle (x from -10 to 10 at z = 0).
std::unique_ptr<NavMesh> FloorWithWall(bool wall = true) {
    NavMeshBuilder builder;
    builder.AddGround(Vector3(0.f), Vector2(40.f, 40.f));
    if (wall) builder.AddBox(Vector3(0.f, 1.f, 0.f), Vector3(20.f, 2.f, 1.f));
    return builder.Build();
}

struct NavFixture : ::testing::Test {
    Engine engine;
    NavCrowd& crowd = engine.System<NavCrowd>();

    NavAgent& MakeAgent(const Vector3& at) {
        GameObject& go = GameObject::Create("Walker");
        go.transform().position(at);
        NavAgent& agent = go.AddComponent<NavAgent>();
        agent.radius(1.f);
        agent.speed(1.f);
        return agent;
    }
};

TEST_F(NavFixture, BuildsAWalkableFloorAndRejectsEmptyGeometry) {
    auto mesh = FloorWithWall();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygonCount(), 0);
    Vector3 onMesh;
    EXPECT_TRUE(mesh->SamplePosition(Vector3(5.f, 0.5f, 5.f), mesh->searchExtents, onMesh));
    EXPECT_NEAR(onMesh.y, 0.f, 0.3f);
    // Nothing walkable far outside the floor.
    EXPECT_FALSE(mesh->SamplePosition(Vector3(100.f, 0.f, 100.f), mesh->searchExtents, onMesh));

    LogCapture cap;
    NavMeshBuilder empty;
    EXPECT_EQ(empty.Build(), nullptr);
    EXPECT_EQ(cap.Count("no triangles", LogLevel::Error), 1);

    // Only walls (no upward faces that are flat enough): nothing to stand on.
    NavMeshBuilder wallsOnly;
    wallsOnly.AddTriangles({{0, 0, 0}, {0, 5, 0}, {5, 5, 0}}, {0, 1, 2});
    EXPECT_EQ(wallsOnly.Build(), nullptr);
}

TEST_F(NavFixture, TrianglesWoundTheOtherWayAreNotWalkable) {
    // The downward-facing side of a floor gives nothing to stand on.
    LogCapture cap;
    NavMeshBuilder builder;
    const float h = 10.f;
    builder.AddTriangles({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 3, 0, 1, 2});
    EXPECT_EQ(builder.Build(), nullptr);
    EXPECT_EQ(cap.Count("no walkable area", LogLevel::Error), 1);
}

TEST_F(NavFixture, PathGoesAroundTheWall) {
    auto mesh = FloorWithWall();
    ASSERT_TRUE(mesh);
    const auto corners = mesh->CalculatePath(Vector3(0.f, 0.f, -8.f), Vector3(0.f, 0.f, 8.f));
    ASSERT_GE(corners.size(), 3u);
    float widest = 0.f;
    for (const Vector3& c : corners) widest = std::max(widest, std::abs(c.x));
    EXPECT_GT(widest, 10.f);  // past the end of the wall
    EXPECT_NEAR(corners.back().z, 8.f, 0.5f);
}

// The nearest point on the mesh is looked for in a thin column first; it must be exactly what
// Detour's search of the whole box finds, on the floor, on a table, by walls and off the mesh.
TEST_F(NavFixture, TheNearestPointIsWhatTheWholeSearchBoxFinds) {
    NavMeshBuilder builder;
    builder.AddGround(Vector3(0.f), Vector2(40.f, 40.f));
    builder.AddBox(Vector3(0.f, 1.f, 0.f), Vector3(20.f, 2.f, 1.f));
    builder.AddBox(Vector3(-8.f, 0.4f, 10.f), Vector3(8.f, 0.8f, 6.f));  // a low table, climbed onto
    builder.AddBox(Vector3(9.f, 1.5f, -10.f), Vector3(6.f, 3.f, 6.f));   // a high one, not
    auto mesh = builder.Build();
    ASSERT_TRUE(mesh);
    int onMesh = 0, offMesh = 0;
    for (float x = -23.f; x <= 23.f; x += 0.61f)
        for (float z = -23.f; z <= 23.f; z += 0.67f)
            for (const float y : {-1.2f, 0.f, 0.6f, 0.95f, 1.9f, 3.1f, 4.5f}) {
                const Vector3 p(x, y, z);
                dtPolyRef ref = 0;
                float nearest[3] = {0.f, 0.f, 0.f};
                mesh->query().findNearestPoly(&p.x, &mesh->searchExtents.x, &mesh->filter(), &ref, nearest);
                Vector3 got(0.f);
                const bool found = mesh->SamplePosition(p, mesh->searchExtents, got);
                ASSERT_EQ(found, ref != 0) << x << " " << y << " " << z;
                ++(found ? onMesh : offMesh);
                if (found) {
                    ASSERT_EQ(got, Vector3(nearest[0], nearest[1], nearest[2])) << x << " " << y << " " << z;
                }
            }
    EXPECT_GT(onMesh, 1000);
    EXPECT_GT(offMesh, 100);
}

TEST_F(NavFixture, LevelCollidersBecomeTheMeshButMovingBodiesAndTriggersDoNot) {
    GameObject& level = GameObject::Create("Level");
    GameObject& floor = level.CreateChild("Floor");
    floor.transform().position(Vector3(0.f, -0.5f, 0.f));
    floor.AddComponent<BoxCollider>(Vector3(40.f, 1.f, 40.f));
    GameObject& wall = level.CreateChild("Wall");
    wall.transform().position(Vector3(0.f, 1.f, 0.f));
    wall.transform().localScale(Vector3(2.f, 1.f, 1.f));  // scale counts: 20 m wide
    wall.AddComponent<BoxCollider>(Vector3(10.f, 2.f, 1.f));
    GameObject& zone = level.CreateChild("Zone");
    zone.AddComponent<BoxCollider>(Vector3(40.f, 2.f, 2.f)).isTrigger(true);
    GameObject& crate = level.CreateChild("Crate");
    crate.transform().position(Vector3(0.f, 0.5f, -8.f));
    crate.AddComponent<SphereCollider>(5.f);
    crate.AddComponent<RigidBody>(10.f);
    GameObject& hidden = level.CreateChild("Hidden");
    hidden.AddComponent<BoxCollider>(Vector3(40.f, 8.f, 40.f));
    hidden.SetActive(false);

    NavMeshBuilder builder;
    EXPECT_EQ(builder.AddStaticColliders(level), 2);
    auto mesh = builder.Build();
    ASSERT_TRUE(mesh);
    // The crate (a moving body) does not block the start; the wall does block the way.
    const auto corners = mesh->CalculatePath(Vector3(0.f, 0.f, -8.f), Vector3(0.f, 0.f, 8.f));
    ASSERT_GE(corners.size(), 3u);
    float widest = 0.f;
    for (const Vector3& c : corners) widest = std::max(widest, std::abs(c.x));
    EXPECT_GT(widest, 10.f);

    NavMeshBuilder everything;
    EXPECT_EQ(everything.AddStaticColliders(), 2);
}

TEST_F(NavFixture, DesiredVelocityPointsAtAnOpenDestination) {
    crowd.navMesh(FloorWithWall(false));
    NavAgent& agent = MakeAgent(Vector3(-8.f, 0.f, -8.f));
    ASSERT_TRUE(agent.SetDestination(Vector3(8.f, 0.f, 8.f)));
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    ASSERT_TRUE(agent.isOnNavMesh());
    const Vector3 v = agent.desiredVelocity();
    ASSERT_GT(glm::length(v), 0.1f);
    EXPECT_LE(glm::length(v), agent.speed() + 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(Vector3(1.f, 0.f, 1.f))), 0.95f);
}

TEST_F(NavFixture, AgentCarriedAlongItsDesiredVelocityDrivesAroundTheWall) {
    crowd.navMesh(FloorWithWall());
    NavAgent& agent = MakeAgent(Vector3(0.f, 0.f, -8.f));
    agent.speed(4.f);
    ASSERT_TRUE(agent.SetDestination(Vector3(0.f, 0.f, 8.f)));
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    // First steps head sideways towards an end of the wall, not straight into it.
    const Vector3 first = agent.desiredVelocity();
    ASSERT_GT(glm::length(first), 0.1f);
    EXPECT_GT(std::abs(first.x), std::abs(first.z));

    // The owner moves the object: here, exactly along the desired velocity.
    Transform& t = agent.transform();
    bool crossedWall = false;
    for (int i = 0; i < 1500 && glm::distance(t.position(), Vector3(0.f, 0.f, 8.f)) > 1.f; ++i) {
        const Vector3 before = t.position();
        t.position(before + agent.desiredVelocity() * 0.02f);
        engine.Tick(0.02f);
        const Vector3 after = t.position();
        if ((before.z < 0.f) != (after.z < 0.f) && std::abs(after.x) < 10.f) crossedWall = true;
    }
    EXPECT_LT(glm::distance(t.position(), Vector3(0.f, 0.f, 8.f)), 1.5f);
    EXPECT_FALSE(crossedWall);
}

TEST_F(NavFixture, WithoutMeshOrOffMeshTheAgentReportsNoVelocity) {
    NavAgent& agent = MakeAgent(Vector3(0.f));
    agent.SetDestination(Vector3(5.f, 0.f, 5.f));
    engine.Tick(0.02f);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.desiredVelocity(), Vector3(0.f));

    crowd.navMesh(FloorWithWall(false));
    LogCapture cap;
    EXPECT_FALSE(agent.SetDestination(Vector3(200.f, 0.f, 0.f)));
    EXPECT_EQ(cap.Count("off the navigation mesh", LogLevel::Warning), 1);
    // The earlier destination stands.
    EXPECT_EQ(agent.destination(), Vector3(5.f, 0.f, 5.f));

    NavAgent& stray = MakeAgent(Vector3(300.f, 0.f, 0.f));
    stray.SetDestination(Vector3(0.f));
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_FALSE(stray.isOnNavMesh());
    EXPECT_EQ(stray.desiredVelocity(), Vector3(0.f));
    EXPECT_EQ(cap.Count("not on the navigation mesh", LogLevel::Warning), 1);  // once, not every step
    // Walking back onto the floor places it.
    stray.transform().position(Vector3(2.f, 0.f, 0.f));
    engine.Tick(0.02f);
    EXPECT_TRUE(stray.isOnNavMesh());
}

TEST_F(NavFixture, BadAgentSizesAreRefusedWithAWarning) {
    NavAgent& agent = MakeAgent(Vector3(0.f));
    const float nan = std::nanf("");
    LogCapture cap;
    agent.radius(-1.f);
    agent.speed(nan);
    agent.acceleration(-0.5f);
    agent.height(0.f);
    agent.height(INFINITY);
    EXPECT_EQ(cap.Count("NavAgent: ignoring a", LogLevel::Warning), 5);
    EXPECT_EQ(agent.radius(), 1.f);
    EXPECT_EQ(agent.speed(), 1.f);
    EXPECT_EQ(agent.acceleration(), 8.f);
    EXPECT_EQ(agent.height(), 2.f);
    agent.radius(0.f);  // a point agent is fine
    EXPECT_EQ(agent.radius(), 0.f);
}

TEST_F(NavFixture, AnOffMeshDestinationAskedForEveryStepIsReportedOnce) {
    // AI drivers hand over their target every physics step; one bad waypoint must not
    // flood the log.
    crowd.navMesh(FloorWithWall(false));
    NavAgent& agent = MakeAgent(Vector3(1.f, 0.f, 1.f));
    engine.Tick(0.02f);
    LogCapture cap;
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(agent.SetDestination(Vector3(200.f, 0.f, 0.f)));
        engine.Tick(0.02f);
    }
    EXPECT_EQ(cap.Count("off the navigation mesh", LogLevel::Warning), 1);
    // After a good destination, a bad one is news again.
    EXPECT_TRUE(agent.SetDestination(Vector3(5.f, 0.f, 5.f)));
    EXPECT_FALSE(agent.SetDestination(Vector3(200.f, 0.f, 0.f)));
    EXPECT_EQ(cap.Count("off the navigation mesh", LogLevel::Warning), 2);
}

TEST_F(NavFixture, DisablingAndDestroyingAgentsLeavesTheCrowd) {
    crowd.navMesh(FloorWithWall(false));
    NavAgent& a = MakeAgent(Vector3(1.f, 0.f, 1.f));
    NavAgent& b = MakeAgent(Vector3(-3.f, 0.f, 1.f));
    engine.Tick(0.02f);
    EXPECT_EQ(crowd.placedCount(), 2);
    a.enabled(false);
    EXPECT_EQ(crowd.registeredCount(), 1);
    Object::Destroy(b.gameObject());
    engine.Tick(0.02f);
    EXPECT_EQ(crowd.registeredCount(), 0);
    a.enabled(true);
    engine.Tick(0.02f);
    EXPECT_EQ(crowd.placedCount(), 1);
    // A new mesh re-places the agents.
    crowd.navMesh(FloorWithWall());
    EXPECT_EQ(crowd.placedCount(), 0);
    engine.Tick(0.02f);
    EXPECT_EQ(crowd.placedCount(), 1);
}

TEST_F(NavFixture, AgentsCarriedAlongTheirWishesGiveWayToEachOtherAndArrive) {
    struct Case {
        const char* name;
        Vector3 fromA, toA, fromB, toB;
        float speedB;
    };
    const Case cases[] = {
        {"head on", {-10.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {-10.f, 0.f, 0.f}, 3.f},
        {"crossing", {-10.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, 3.f},
        {"overtaking a slow one", {-14.f, 0.f, 0.f}, {12.f, 0.f, 0.f}, {-8.f, 0.f, 0.f}, {-2.f, 0.f, 0.f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        NavCrowd& localCrowd = local.System<NavCrowd>();
        localCrowd.navMesh(FloorWithWall(false));
        NavAgent& a = MakeAgent(c.fromA);
        NavAgent& b = MakeAgent(c.fromB);
        a.speed(3.f);
        b.speed(c.speedB);
        ASSERT_TRUE(a.SetDestination(c.toA));
        ASSERT_TRUE(b.SetDestination(c.toB));
        float closest = 1e9f;
        for (int i = 0; i < 1500; ++i) {
            for (NavAgent* agent : {&a, &b}) {
                Transform& t = agent->transform();
                t.position(t.position() + agent->desiredVelocity() * 0.02f);
            }
            local.Tick(0.02f);
            closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
        }
        // Two agents of radius 1: they keep clear of each other rather than pass through.
        EXPECT_GT(closest, 1.5f);
        EXPECT_LT(glm::distance(a.transform().position(), c.toA), 1.f);
        EXPECT_LT(glm::distance(b.transform().position(), c.toB), 1.f);
    }
}

TEST_F(NavFixture, AnAgentFollowsItsObjectAlongTheMeshOrJumpsToWhereItCannotSlide) {
    // The agent starts south of the wall, bound for the north side; between two plans its
    // object is moved: driven on a little, set down far away, or put beyond the wall.
    struct Case {
        const char* name;
        Vector3 movedTo;
        bool straightToTheGoal;  // afterwards the way is clear, so the wish points at the goal
    };
    const Case cases[] = {
        {"driven a little", {1.f, 0.f, -7.f}, false},
        {"set down far off in the open", {-16.f, 0.f, -15.f}, false},
        {"put beyond the wall", {0.f, 0.f, 4.f}, true},
        {"just over the floor's edge", {5.f, 0.f, -20.6f}, false},
    };
    const Vector3 goal(0.f, 0.f, 8.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        NavCrowd& localCrowd = local.System<NavCrowd>();
        localCrowd.navMesh(FloorWithWall());
        localCrowd.stepsPerPlan = 5;
        NavAgent& agent = MakeAgent(Vector3(0.f, 0.f, -8.f));
        ASSERT_TRUE(agent.SetDestination(goal));
        for (int i = 0; i < 5; ++i) local.Tick(0.02f);
        agent.transform().position(c.movedTo);
        for (int i = 0; i < 10; ++i) local.Tick(0.02f);
        ASSERT_TRUE(agent.isOnNavMesh());
        // Where the object is, or the nearest point on the mesh to it (give or take the crowd's
        // own step at 1 m/s since).
        Vector3 onMesh;
        ASSERT_TRUE(localCrowd.navMesh()->SamplePosition(c.movedTo, localCrowd.navMesh()->searchExtents, onMesh));
        const Vector3 at = agent.nextPosition();
        EXPECT_LT(glm::length(Vector2(at.x - onMesh.x, at.z - onMesh.z)), 0.3f);
        const Vector3 wish = agent.desiredVelocity();
        ASSERT_GT(glm::length(wish), 0.1f);
        if (c.straightToTheGoal) {
            EXPECT_GT(glm::dot(glm::normalize(wish), glm::normalize(goal - onMesh)), 0.95f);
        }
    }
}

TEST_F(NavFixture, TheCrowdPlansEveryFewStepsAndANewAgentAtOnce) {
    crowd.navMesh(FloorWithWall(false));
    crowd.stepsPerPlan = 3;
    NavAgent& a = MakeAgent(Vector3(-8.f, 0.f, -8.f));
    ASSERT_TRUE(a.SetDestination(Vector3(8.f, 0.f, 8.f)));
    engine.Tick(0.02f);  // placed: plans at once
    ASSERT_GT(glm::length(a.desiredVelocity()), 0.f);
    const Vector3 planned = a.nextPosition();
    engine.Tick(0.02f);
    EXPECT_EQ(a.nextPosition(), planned);  // nothing planned between plans
    // One arriving in between is placed and plans with the others, straight away.
    NavAgent& b = MakeAgent(Vector3(8.f, 0.f, -8.f));
    ASSERT_TRUE(b.SetDestination(Vector3(-8.f, 0.f, 8.f)));
    engine.Tick(0.02f);
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_GT(glm::length(b.desiredVelocity()), 0.f);
    EXPECT_NE(a.nextPosition(), planned);
    const Vector3 second = b.nextPosition();
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(b.nextPosition(), second);
    engine.Tick(0.02f);
    EXPECT_NE(b.nextPosition(), second);

    crowd.stepsPerPlan = 1;
    const Vector3 before = b.nextPosition();
    engine.Tick(0.02f);
    EXPECT_NE(b.nextPosition(), before);
}

TEST_F(NavFixture, ADestinationFoundOnOneMeshIsLookedUpAgainOnTheNext) {
    crowd.navMesh(FloorWithWall(false));  // 40 x 40
    NavAgent& agent = MakeAgent(Vector3(0.f));
    EXPECT_TRUE(agent.SetDestination(Vector3(15.f, 0.f, 15.f)));
    EXPECT_TRUE(agent.SetDestination(Vector3(15.f, 0.f, 15.f)));
    NavMeshBuilder small;
    small.AddGround(Vector3(0.f), Vector2(10.f, 10.f));
    crowd.navMesh(small.Build());
    LogCapture cap;
    EXPECT_FALSE(agent.SetDestination(Vector3(15.f, 0.f, 15.f)));
    EXPECT_EQ(cap.Count("off the navigation mesh", LogLevel::Warning), 1);
}

}  // namespace
