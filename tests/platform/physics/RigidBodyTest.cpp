/*
 * Exercises rigid bodies, colliders and scene queries through the real engine and its Bullet
 * world. A typical test builds a scene from the shared helpers, ticks it in 0.02 s steps, then
 * checks transforms and velocities or casts rays to learn where Bullet holds the shapes. Several
 * tests move objects and query with no step in between, because queries must bring moved objects
 * up to date themselves. Others feed in bad values and check that they are logged and refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsTestScene.h"
#include "platform/core/LogCapture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"

using namespace engine;
using namespace physics_test;

namespace {

// gtest builds a new fixture for each test, so each one starts with its own Engine. It has to
// exist before the test body creates objects.
struct RigidBodyTest : ::testing::Test {
    Engine engine;
};

TEST_F(RigidBodyTest, FallsUnderGravityAndRestsOnStaticGround) {
    MakeGround();
    GameObject& ball = MakeBall("Ball", {0.f, 5.f, 0.f});
    Steps(engine, 25);  // 0.5 s of free fall: y = 5 - 0.5 g t² ≈ 3.77
    // Stepping falls slightly further than the formula: 9.81 * 0.02² * (25 * 26 / 2) is about
    // 1.275 m against 1.226 m. The tolerance of 0.1 covers that gap.
    EXPECT_NEAR(ball.transform().position().y, 5.f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(ball.GetComponent<RigidBody>()->velocity().y, -4.f);
    // Three more seconds are plenty to land and settle, with the centre one radius above the
    // floor.
    Steps(engine, 150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(ball.GetComponent<RigidBody>()->velocity()), 0.f, 0.05f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsDocumented) {
    GameObject& go = MakeCrate("Crate", {0.f, 10.f, 0.f}, Vector3(1.f), 2.f);
    auto& rb = *go.GetComponent<RigidBody>();
    // Without gravity or a floor, the applied push is what changes the velocity.
    rb.useGravity(false);
    Steps(engine, 1);
    // Impulse divides by mass, 4 / 2 = 2, while VelocityChange ignores it and gives 3. Force and
    // Acceleration also depend on the step length: 100 / 2 * 0.02 = 1 and 50 * 0.02 = 1.
    struct Case {
        ForceMode mode;
        Vector3 amount;
        float expectedVx;  // after one 0.02 s step from rest, mass 2 kg
    } cases[] = {
        {ForceMode::Impulse, {4.f, 0.f, 0.f}, 2.f},
        {ForceMode::VelocityChange, {3.f, 0.f, 0.f}, 3.f},
        {ForceMode::Force, {100.f, 0.f, 0.f}, 1.f},        // a = 50, dv = 1
        {ForceMode::Acceleration, {50.f, 0.f, 0.f}, 1.f},  // dv = 1
    };
    for (const Case& c : cases) {
        // Each case must start from rest, or the speed left by the previous mode would be added to
        // its result.
        rb.velocity(Vector3(0.f));
        rb.AddForce(c.amount, c.mode);
        Steps(engine, 1);
        EXPECT_NEAR(rb.velocity().x, c.expectedVx, 0.02f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidBodyTest, MovedTransformTeleportsTheBody) {
    MakeGround();
    GameObject& crate = MakeCrate("Crate", {0.f, 0.5f, 0.f}, Vector3(1.f), 5.f);
    Steps(engine, 10);
    // Writing the transform of a simulated body has to move the body too. Otherwise the next step
    // would write the old simulated pose back over it.
    crate.transform().position({20.f, 0.5f, 3.f});
    Steps(engine, 5);
    EXPECT_NEAR(crate.transform().position().x, 20.f, 0.01f);
    EXPECT_NEAR(crate.transform().position().z, 3.f, 0.01f);
    // The body really is there: a ray finds it at the new place.
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Get().Raycast({20.f, 10.f, 3.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.gameObject(), &crate);
    // The crate's centre is at 0.5 and its half height is 0.5, so the ray meets its top at y = 1.
    EXPECT_NEAR(hit.point.y, 1.f, 0.05f);
}

TEST_F(RigidBodyTest, QueriesSeeObjectsWhereGameCodeJustPutThem) {
    // No step between moving and asking: a teleported truck looks around at once.
    GameObject& wall = GameObject::Create("Wall");
    wall.AddComponent<BoxCollider>(Vector3(1.f));
    GameObject& crate = MakeCrate("Crate", {0.f, 10.f, 0.f}, Vector3(1.f), 5.f);
    // Kinematic, so that gravity does not move the crate during the two steps and its place is
    // known exactly.
    crate.GetComponent<RigidBody>()->isKinematic(true);
    auto& world = PhysicsWorld::Get();
    Steps(engine, 2);
    // Both objects have been stepped at their old places, so Bullet holds poses that are now out
    // of date.
    wall.transform().position({30.f, 0.f, 0.f});
    crate.transform().position({-30.f, 0.f, 0.f});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({30.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.gameObject(), &wall);
    ASSERT_TRUE(world.SphereCast({-30.f, 10.f, 0.f}, 0.2f, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.gameObject(), &crate);
    // This ray runs down x = 0 through both starting places, the crate's at y = 10 and the wall's
    // at the origin. A hit would mean that an old pose was left behind.
    EXPECT_FALSE(world.Raycast({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}));
    // The counts of one show that neither object is reported twice or alongside something else.
    EXPECT_EQ(world.OverlapSphere({30.f, 0.f, 0.f}, 1.f).size(), 1u);
    EXPECT_EQ(world.RaycastAll({-30.f, 10.f, 0.f}, {0.f, -1.f, 0.f}).size(), 1u);
}

TEST_F(RigidBodyTest, KinematicBodyStaysUntilReleasedAndMassChangesAtRunTime) {
    GameObject& crate = MakeCrate("Crate", {0.f, 5.f, 0.f}, Vector3(1.f), 5.f);
    auto& rb = *crate.GetComponent<RigidBody>();
    rb.isKinematic(true);
    Steps(engine, 50);
    // One second passes with gravity on, yet the height must be exactly unchanged, as a kinematic
    // body is not moved by forces.
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5.f);
    rb.isKinematic(false);
    // The mass changes while the body is live, so both its fall and its response to later impulses
    // must use the new value.
    rb.mass(50.f);
    Steps(engine, 10);
    // Ten steps drop it by roughly 0.2 m, to about 4.8. A body that stayed kinematic would still
    // be at 5.
    EXPECT_LT(crate.transform().position().y, 4.9f);
    rb.velocity(Vector3(0.f));
    rb.AddForce({0.f, 0.f, 50.f}, ForceMode::Impulse);  // 50 N·s on 50 kg: 1 m/s
    // No step is run before reading: an impulse changes the velocity at once. With the old mass of
    // 5 the result would be 10 instead of 1.
    EXPECT_NEAR(rb.velocity().z, 1.f, 1e-3f);
}

TEST_F(RigidBodyTest, ConstantForcePushesOnlyWhileEnabled) {
    GameObject& crate = MakeCrate("Crate", {0.f, 10.f, 0.f}, Vector3(1.f), 10.f);
    auto& rb = *crate.GetComponent<RigidBody>();
    rb.useGravity(false);
    auto& cf = crate.AddComponent<ConstantForce>();
    // The crate is not rotated, so a push along its own z axis shows up directly in the world z
    // velocity.
    cf.relativeForce({0.f, 0.f, 100.f});  // 10 m/s² forwards
    cf.enabled(false);
    Steps(engine, 10);
    EXPECT_NEAR(rb.velocity().z, 0.f, 1e-4f);
    cf.enabled(true);
    Steps(engine, 10);  // 0.2 s
    // 100 N on 10 kg is 10 m/s², and over 0.2 s that gives 2 m/s.
    EXPECT_NEAR(rb.velocity().z, 2.f, 0.05f);
    cf.enabled(false);
    Steps(engine, 10);
    // Disabling stops the push but does not take back the speed already gained.
    EXPECT_NEAR(rb.velocity().z, 2.f, 0.05f);
}

TEST_F(RigidBodyTest, MudSlowsAndSlides) {
    // Two lanes: plain ground and mud; the same shove travels less far on mud.
    auto lane = [&](const std::string& name, float x, const PhysicMaterial& m) -> GameObject& {
        // Each lane is 4 m wide and the two are centred 10 m apart, so the crates cannot touch
        // each other's surface.
        GameObject& g = GameObject::Create(name);
        g.transform().position({x, -0.5f, 0.f});
        g.AddComponent<BoxCollider>(Vector3(4.f, 1.f, 400.f)).material(m);
        GameObject& crate = MakeCrate(name + "Crate", {x, 0.5f, 0.f}, Vector3(1.f), 10.f);
        crate.GetComponent<BoxCollider>()->material({0.f, 0.f, 0.f});  // frictionless: only drag slows it
        return crate;
    };
    GameObject& dry = lane("Dry", 0.f, PhysicMaterial::Default());
    GameObject& mud = lane("Mud", 10.f, PhysicMaterial::Mud());
    // The crates settle first, so both are already in contact with their surface when the shove
    // comes.
    Steps(engine, 5);
    for (GameObject* g : {&dry, &mud}) g->GetComponent<RigidBody>()->velocity({0.f, 0.f, 8.f});
    Steps(engine, 50);
    // After one second from 8 m/s, plain ground may cost at most 0.5 m/s, while mud must take more
    // than half. With a frictionless crate, that difference comes from the surface's drag and not
    // from friction.
    EXPECT_GT(dry.GetComponent<RigidBody>()->velocity().z, 7.5f);
    EXPECT_LT(mud.GetComponent<RigidBody>()->velocity().z, 4.f);
    EXPECT_GT(mud.GetComponent<RigidBody>()->surfaceDrag(), 0.f);
}

TEST_F(RigidBodyTest, ChildCollidersJoinTheBodyShape) {
    MakeGround();
    GameObject& root = GameObject::Create("Dumbbell");
    root.transform().position({0.f, 3.f, 0.f});
    for (float x : {-2.f, 2.f}) {
        GameObject& end = root.CreateChild(x < 0 ? "L" : "R");
        end.transform().localPosition({x, 0.f, 0.f});
        // The colliders go on the children, and the root has none of its own. Its body must gather
        // them from below.
        end.AddComponent<SphereCollider>(0.5f);
    }
    root.AddComponent<RigidBody>(4.f);
    Steps(engine, 150);
    // Rests on both spheres: origin half a metre above ground, no tilt.
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(root.transform().up().y, 1.f, 0.01f);
    RaycastHit hit;
    // The ray goes down through the right-hand sphere. The hit names the child's collider but the
    // root's rigid body, so callers can tell which part was struck and what it belongs to.
    ASSERT_TRUE(PhysicsWorld::Get().Raycast({2.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "R");
    EXPECT_EQ(hit.rigidbody, root.GetComponent<RigidBody>());
}

TEST_F(RigidBodyTest, EveryShapeKindStandsOnTheGround) {
    MakeGround();
    auto mesh = std::make_shared<Mesh>();
    // A flat 10 m square of two triangles. Their order gives normals along +y by the right-hand
    // rule, facing the ball that falls on them.
    mesh->vertices({{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, {-5.f, 0.f, 5.f}});
    mesh->triangles({0, 2, 1, 0, 3, 2});
    GameObject& plate = GameObject::Create("Plate");
    plate.transform().position({30.f, 2.f, 0.f});
    // There is no rigid body here, so the plate stays fixed at y = 2 with nothing beneath it.
    plate.AddComponent<MeshCollider>(mesh);

    GameObject& capsule = GameObject::Create("Capsule");
    capsule.transform().position({-6.f, 3.f, 0.f});
    capsule.AddComponent<CapsuleCollider>(0.5f, 2.f);
    // A capsule balances on a round end, so strong angular drag keeps it from tipping over during
    // the test.
    capsule.AddComponent<RigidBody>(1.f).angularDrag(5.f);
    GameObject& drum = GameObject::Create("Drum");
    drum.transform().position({-3.f, 3.f, 0.f});
    drum.AddComponent<CylinderCollider>(0.5f, 1.2f);
    drum.AddComponent<RigidBody>(1.f);
    GameObject& hull = GameObject::Create("Hull");
    hull.transform().position({3.f, 3.f, 0.f});
    // A pyramid whose base lies at y = -0.5 around its origin, so standing on that base puts the
    // origin at 0.5.
    hull.AddComponent<ConvexHullCollider>(std::vector<Vector3>{
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0.f, 0.5f, 0.f}});
    hull.AddComponent<RigidBody>(1.f);
    GameObject& onPlate = MakeBall("OnPlate", {30.f, 4.f, 0.f});
    Steps(engine, 150);
    // Resting heights are half the total height: 2 / 2 = 1 for the capsule and 1.2 / 2 = 0.6 for
    // the drum. The ball on the plate sits at 2 + 0.5 = 2.5.
    EXPECT_NEAR(capsule.transform().position().y, 1.f, 0.08f);
    EXPECT_NEAR(drum.transform().position().y, 0.6f, 0.08f);
    EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.08f);
    EXPECT_NEAR(onPlate.transform().position().y, 2.5f, 0.05f);
}

TEST_F(RigidBodyTest, BadGeometryIsRefusedWithALogLine) {
    // The capture starts before any object is made, so that errors logged while components are
    // being added are counted too.
    LogCapture cap;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MakeGround();
    GameObject& flat = GameObject::Create("FlatBox");
    flat.AddComponent<BoxCollider>(Vector3(1.f, 0.f, 1.f));
    GameObject& negative = GameObject::Create("NegativeBall");
    negative.AddComponent<SphereCollider>(-1.f);
    GameObject& hull = GameObject::Create("TinyHull");
    // Two points span no volume, so no hull can be made from them.
    hull.AddComponent<ConvexHullCollider>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
    GameObject& lost = GameObject::Create("LostBody");
    lost.transform().position({nan, 1.f, 0.f});
    lost.AddComponent<SphereCollider>(0.5f);
    lost.AddComponent<RigidBody>(1.f);
    GameObject& heavy = MakeBall("HeavyBall", {0.f, 3.f, 0.f});
    // Both masses are refused, which accounts for the two log lines and leaves the 1 kg given by
    // MakeBall.
    heavy.GetComponent<RigidBody>()->mass(-3.f);
    heavy.GetComponent<RigidBody>()->mass(std::numeric_limits<float>::infinity());
    Steps(engine, 5);

    // Exactly one line after five steps: a refused shape must not be retried and logged again on
    // each step.
    EXPECT_EQ(cap.Count("FlatBox", LogLevel::Error), 1);
    EXPECT_EQ(cap.Count("NegativeBall", LogLevel::Error), 1);
    EXPECT_EQ(cap.Count("TinyHull", LogLevel::Error), 1);
    EXPECT_GE(cap.Count("LostBody", LogLevel::Error), 1);
    EXPECT_EQ(cap.Count("HeavyBall", LogLevel::Error), 2);
    EXPECT_FLOAT_EQ(heavy.GetComponent<RigidBody>()->mass(), 1.f);
    EXPECT_FALSE(lost.GetComponent<RigidBody>()->inWorld());
    // Nothing but the ground and the good ball is in Bullet.
    EXPECT_EQ(PhysicsWorld::Get().objectCount(), 2);

    // A body moved to a bad place stays where it was; a valid place later lets it in.
    heavy.transform().position({0.f, nan, 0.f});
    Steps(engine, 2);
    // Two lines came from the masses, so a third shows that the bad position was reported.
    EXPECT_GE(cap.Count("HeavyBall", LogLevel::Error), 3);
    // LostBody was kept out because of its position alone, so a finite one is enough to bring it
    // in without recreating anything.
    lost.transform().position({5.f, 1.f, 0.f});
    Steps(engine, 2);
    EXPECT_TRUE(lost.GetComponent<RigidBody>()->inWorld());
}

TEST_F(RigidBodyTest, ABadMaterialOrCentreIsRefusedAndTheColliderKeepsWorking) {
    // Refusing a value keeps the old one; it must not drop the collider from physics later.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MakeGround();
    GameObject& crate = MakeCrate("Crate", {0.f, 0.5f, 0.f}, Vector3(1.f), 5.f);
    auto& box = *crate.GetComponent<BoxCollider>();
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position({10.f, 1.f, 0.f});
    auto& wallBox = wall.AddComponent<BoxCollider>(Vector3(1.f));
    // Both colliders are in the world before the bad values arrive, so the setters act on live
    // shapes.
    Steps(engine, 10);

    LogCapture cap;
    box.material({nan, 0.f, 0.f});
    box.center({0.f, nan, 0.f});
    wallBox.material({0.5f, -1.f, 0.f});
    // The crate logs one line for its material and one for its centre. The wall logs one for the
    // negative value.
    EXPECT_EQ(cap.Count("Crate", LogLevel::Error), 2);
    EXPECT_EQ(cap.Count("Wall", LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(box.material().friction, PhysicMaterial{}.friction);
    EXPECT_EQ(box.center(), Vector3(0.f));
    EXPECT_FLOAT_EQ(wallBox.material().bounciness, 0.f);

    // Rebuild the crate's shape and take the wall out and back in.
    crate.GetComponent<RigidBody>()->centerOfMass({0.f, -0.1f, 0.f});
    // Leaving and rejoining the world makes the wall use its stored material again. Had the bad
    // one been kept, it could fail here, long after the setter was called.
    wall.SetActive(false);
    Steps(engine, 1);
    wall.SetActive(true);
    Steps(engine, 30);
    // If the crate had lost its collider in the rebuild, it would have sunk through the ground
    // instead of resting at 0.5.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Get().Raycast({10.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.gameObject(), &wall);
}

TEST_F(RigidBodyTest, CollidersFollowTheirBodyComingAndGoing) {
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().position({0.f, 5.f, 0.f});
    // A collider without a rigid body is static: it hangs at y = 5 and reports no attached body.
    crate.AddComponent<BoxCollider>(Vector3(1.f));
    Steps(engine, 5);  // a static box so far
    EXPECT_FLOAT_EQ(crate.transform().position().y, 5.f);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The body arrives after the collider and must take over the shape that is already there.
    auto& rb = crate.AddComponent<RigidBody>(2.f);
    Steps(engine, 20);
    EXPECT_LT(crate.transform().position().y, 4.5f);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    // This destroys the component, not the crate. Removal waits for the end of the frame, so two
    // steps run before the resting height is read.
    Object::Destroy(rb);
    Steps(engine, 2);
    const float y = crate.transform().position().y;
    Steps(engine, 20);  // static again: stays put, and still blocks rays
    EXPECT_FLOAT_EQ(crate.transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::Get().Raycast({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.gameObject(), &crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // One object in all: neither switch, from static to body or back, may leave the earlier one
    // behind.
    EXPECT_EQ(PhysicsWorld::Get().objectCount(), 1);
}

// A collider that stops being part of a body (turned into a trigger, or its body removed)
// keeps an object of its own from then on, and every later move of it is seen.
TEST_F(RigidBodyTest, CollidersThatLeaveTheirBodyFollowLaterMoves) {
    MakeGround();
    GameObject& crate = MakeCrate("Crate", {0.f, 1.f, 0.f}, Vector3(1.f), 1.f);
    crate.GetComponent<RigidBody>()->isKinematic(true);
    // Part belongs to the crate's body at first, so it has no separate object that would follow
    // its transform.
    GameObject& part = crate.CreateChild("Part");
    part.transform().localPosition({0.f, 1.f, 0.f});
    auto& partBox = part.AddComponent<BoxCollider>(Vector3(1.f));
    GameObject& lid = GameObject::Create("Lid");
    lid.transform().position({-10.f, 1.f, 0.f});
    lid.AddComponent<BoxCollider>(Vector3(1.f));
    auto& lidBody = lid.AddComponent<RigidBody>(1.f);
    lidBody.isKinematic(true);
    Steps(engine, 2);
    ASSERT_EQ(partBox.attachedRigidbody(), crate.GetComponent<RigidBody>());

    // The two ways of leaving a body: Part becomes a trigger while the crate keeps its body, and
    // Lid loses the body it had.
    partBox.isTrigger(true);
    Object::Destroy(lidBody);
    Steps(engine, 2);
    auto& world = PhysicsWorld::Get();
    const Vector3 down{0.f, -1.f, 0.f};
    struct Case {
        GameObject* object;
        QueryTriggerInteraction triggers;
    };
    // Part is now a trigger and is found when the query asks for triggers. Lid is still solid, so
    // it must be found with triggers ignored.
    for (const Case& c : {Case{&part, QueryTriggerInteraction::Collide}, Case{&lid, QueryTriggerInteraction::Ignore}}) {
        // Two places in a row, because the first move could be picked up while the collider is
        // changing over. The second shows that it is still being followed.
        for (const float x : {20.f, 30.f}) {
            c.object->transform().position({x, 1.f, 0.f});
            Steps(engine, 1);
            RaycastHit hit;
            ASSERT_TRUE(world.Raycast({x, 20.f, 0.f}, down, hit, 100.f, kAllLayers, c.triggers)) << c.object->name();
            // The ground reaches 200 m each way, so a collider left behind would still give a hit,
            // but on the ground. Checking the object is what tells them apart.
            EXPECT_EQ(hit.gameObject(), c.object) << c.object->name() << " at " << x;
        }
    }
}

// A step syncs only the static colliders whose placement moved, and a move does not visit
// what is already stale below. Moves above a static collider and a kinematic body that nothing
// reads in between, re-parenting, and a collider added later under such a parent must all
// still reach Bullet.
TEST_F(RigidBodyTest, CollidersAndBodiesFollowEveryMoveAboveThemWhateverIsReadInBetween) {
    // Rig holds Arm, and Arm holds Block, a static collider, and Cart, a kinematic body. The moves
    // are made on Rig, Arm or Dock, never on the two objects being checked.
    GameObject& rig = GameObject::Create("Rig");
    GameObject& arm = rig.CreateChild("Arm");
    GameObject& block = arm.CreateChild("Block");
    block.AddComponent<BoxCollider>(Vector3(1.f));
    GameObject& cart = arm.CreateChild("Cart");
    cart.transform().localPosition({0.f, 0.f, -3.f});
    cart.AddComponent<BoxCollider>(Vector3(1.f));
    cart.AddComponent<RigidBody>(1.f).isKinematic(true);
    GameObject& dock = GameObject::Create("Dock");
    dock.transform().position({0.f, 0.f, 50.f});
    GameObject& late = dock.CreateChild("Late");
    // Late stays inactive until a later case, so its collider first joins under a parent that has
    // already moved.
    late.SetActive(false);
    late.transform().localPosition({3.f, 0.f, 0.f});
    late.AddComponent<BoxCollider>(Vector3(1.f));
    Steps(engine, 1);
    auto& world = PhysicsWorld::Get();
    // Looks straight down from 20 m above the expected place and accepts only g as the first hit.
    // Block and Cart are 3 m apart, so one cannot be mistaken for the other.
    const auto foundAt = [&](GameObject& g, const Vector3& at) {
        RaycastHit hit;
        return world.Raycast(at + Vector3(0.f, 20.f, 0.f), {0.f, -1.f, 0.f}, hit, 100.f) && hit.gameObject() == &g;
    };
    struct Case {
        const char* what;
        std::function<void()> move;
        bool step;  // synced by a step, else by the query itself
        Vector3 block, cart;
    };
    // The cases build on each other: each starts from the hierarchy and positions the previous one
    // left, so their order matters.
    const Case cases[] = {
        {"parent's parent moved",
         [&] {
             rig.transform().position({10.f, 0.f, 0.f});
         },
         false,
         {10, 0, 0},
         {10, 0, -3}},
        {"moved again",
         [&] {
             rig.transform().position({20.f, 0.f, 0.f});
         },
         true,
         {20, 0, 0},
         {20, 0, -3}},
        {"parent moved while stale",
         [&] {
             // Nothing reads a position between these three moves. Rig ends at x = 30 and Arm at
             // local z = 5, so Block is at (30, 0, 5) and Cart at z = 5 - 3 = 2.
             rig.transform().position({25.f, 0.f, 0.f});
             arm.transform().localPosition({0.f, 0.f, 5.f});
             rig.transform().position({30.f, 0.f, 0.f});
         },
         false,
         {30, 0, 5},
         {30, 0, 2}},
        {"re-parented, then the new parent moved",
         [&] {
             // Passing false keeps Arm's local position, here (0, 0, 5). Under Dock at z = 60,
             // that puts Block at 65 and Cart at 62.
             arm.transform().SetParent(&dock.transform(), false);
             dock.transform().position({0.f, 0.f, 60.f});
         },
         true,
         {0, 0, 65},
         {0, 0, 62}},
        {"a collider woken under a stale parent, then moved",
         [&] {
             dock.transform().position({-10.f, 0.f, 60.f});
             // Late keeps its local (3, 0, 0) under Arm. The step between the two moves lets it
             // join the world before Dock moves again.
             late.transform().SetParent(&arm.transform(), false);
             late.SetActive(true);
             Steps(engine, 1);
             dock.transform().position({-20.f, 0.f, 60.f});
         },
         true,
         {-20, 0, 65},
         {-20, 0, 62}},
        {"the old parent moved: nothing follows it",
         [&] {
             // Arm now hangs under Dock, so the expected places are those of the previous case.
             rig.transform().position({100.f, 0.f, 0.f});
         },
         false,
         {-20, 0, 65},
         {-20, 0, 62}},
    };
    for (const Case& c : cases) {
        c.move();
        if (c.step) Steps(engine, 1);
        EXPECT_TRUE(foundAt(block, c.block)) << c.what;
        EXPECT_TRUE(foundAt(cart, c.cart)) << c.what;
    }
    // Dock's x of -20 plus Late's 3 gives -17, and z is 60 + 5 = 65. Rig's last move must not have
    // shifted it.
    EXPECT_TRUE(foundAt(late, {-17.f, 0.f, 65.f}));
}

TEST_F(RigidBodyTest, RaysHitLongBoxesExactly) {
    // Bullet's iterative ray test drifts on long thin boxes; ground strips are exactly that.
    GameObject& strip = GameObject::Create("Strip");
    strip.transform().position({0.f, -0.5f, 0.f});
    // The turn takes the strip's long side off the world axes, so the test also covers a rotated
    // box.
    strip.transform().rotation(math::Euler(0.f, 30.f, 0.f));
    strip.AddComponent<BoxCollider>(Vector3(10.f, 1.f, 1000.f));
    auto& world = PhysicsWorld::Get();
    // The strip reaches 500 m either way along its length, so these points run from the middle to
    // near an end and all lie on it.
    for (float along : {-400.f, -120.f, 0.f, 250.f, 480.f}) {
        // Turns a point in the strip's own frame into a world position. Its x and z aim the ray,
        // which starts 3 m above the top at y = 0.
        const Vector3 p = strip.transform().TransformPoint({1.f, 0.f, along});
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast({p.x, 3.f, p.z}, {0.f, -1.f, 0.f}, hit)) << along;
        EXPECT_NEAR(hit.point.y, 0.f, 1e-3f) << along;
        EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
        EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    }
}

TEST_F(RigidBodyTest, RaycastsHonourLayersAndTriggers) {
    MakeGround();
    GameObject& trigger = GameObject::Create("Zone");
    trigger.transform().position({0.f, 5.f, 0.f});
    // The zone spans y = 3 to 7, and the crate below it spans 0.5 to 1.5. A ray from above
    // therefore meets zone, crate and ground in that order.
    trigger.AddComponent<BoxCollider>(Vector3(4.f)).isTrigger(true);
    GameObject& crate = MakeCrate("Crate", {0.f, 1.f, 0.f}, Vector3(1.f), 1.f);
    crate.layer(3);
    crate.GetComponent<RigidBody>()->isKinematic(true);
    auto& world = PhysicsWorld::Get();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}, hit));
    // The zone is nearer, but a query that does not ask for triggers passes through it.
    EXPECT_EQ(hit.gameObject(), &crate);
    // The mask has bit 3 cleared, which hides the crate's layer and lets the ray go on to the
    // ground.
    ASSERT_TRUE(world.Raycast({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}, hit, 100.f, ~(1 << 3)));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    ASSERT_TRUE(
        world.Raycast({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}, hit, 100.f, kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), &trigger);
    // From y = 20 to the zone's top at y = 7 is 13 m.
    EXPECT_NEAR(hit.distance, 13.f, 0.05f);
    auto all =
        world.RaycastAll({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}, 100.f, kAllLayers, QueryTriggerInteraction::Collide);
    // Results are expected nearest first, and tests by index rely on that order.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject(), &trigger);
    EXPECT_EQ(all[1].gameObject(), &crate);
    EXPECT_EQ(all[2].gameObject()->name(), "Ground");
    // A zero direction gives no ray to follow and must report a miss. In the next line, a 5 m ray
    // ends at y = 15, above everything in the scene.
    EXPECT_FALSE(world.Raycast({0.f, 20.f, 0.f}, {0.f, 0.f, 0.f}));
    EXPECT_FALSE(world.Raycast({0.f, 20.f, 0.f}, {0.f, -1.f, 0.f}, 5.f));
    ASSERT_TRUE(world.SphereCast({0.f, 20.f, 0.f}, 0.5f, {0.f, -1.f, 0.f}, hit));
    EXPECT_EQ(hit.gameObject(), &crate);
    // The sphere spans y = 0 to 2, so it just touches the ground's top and stays below the zone,
    // which starts at y = 3.
    auto near = world.OverlapSphere({0.f, 1.f, 0.f}, 1.f);
    EXPECT_EQ(near.size(), 2u);  // crate and ground
}

// Queries in a row skip re-syncing when nothing moved; any move in between must still be seen,
// a body's, a static collider's, a child trigger's, and a collider added between two asks.
TEST_F(RigidBodyTest, QueriesInARowSeeEveryMoveMadeBetweenThem) {
    MakeGround();
    GameObject& crate = MakeCrate("Crate", {0.f, 1.f, 0.f}, Vector3(1.f), 1.f);
    crate.GetComponent<RigidBody>()->isKinematic(true);
    GameObject& zone = crate.CreateChild("Zone");
    zone.AddComponent<BoxCollider>(Vector3(1.f)).isTrigger(true);
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position({10.f, 1.f, 0.f});
    wall.AddComponent<BoxCollider>(Vector3(1.f));
    auto& world = PhysicsWorld::Get();
    const Vector3 down{0.f, -1.f, 0.f};
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.f, 20.f, 0.f}, down, hit));
    EXPECT_EQ(hit.gameObject(), &crate);
    // Repeating the same ask covers the path where syncing is skipped; the answer must not change.
    ASSERT_TRUE(world.Raycast({0.f, 20.f, 0.f}, down, hit));
    EXPECT_EQ(hit.gameObject(), &crate) << "a second ask with nothing moved";

    crate.transform().position({5.f, 1.f, 0.f});
    ASSERT_TRUE(world.Raycast({0.f, 20.f, 0.f}, down, hit));
    // Nothing else stood at x = 0, so the ray now reaches the ground. An outdated pose would still
    // return the crate.
    EXPECT_EQ(hit.gameObject()->name(), "Ground") << "the body moved away";
    ASSERT_TRUE(world.Raycast({5.f, 20.f, 0.f}, down, hit, 100.f, kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), &zone) << "its child trigger went with it";

    wall.transform().position({-10.f, 1.f, 0.f});
    // The ray ends at y = 20 - 18.5 = 1.5, above the ground, so the ground cannot supply a hit
    // here.
    EXPECT_FALSE(world.Raycast({10.f, 20.f, 0.f}, down, hit, 18.5f)) << "the static collider moved away";
    ASSERT_TRUE(world.Raycast({-10.f, 20.f, 0.f}, down, hit));
    EXPECT_EQ(hit.gameObject(), &wall);

    GameObject& post = GameObject::Create("Post");
    // The post stands where the crate began and is found with no step run, so adding a collider
    // must also end the skipping.
    post.transform().position({0.f, 1.f, 0.f});
    post.AddComponent<BoxCollider>(Vector3(1.f));
    ASSERT_TRUE(world.Raycast({0.f, 20.f, 0.f}, down, hit));
    EXPECT_EQ(hit.gameObject(), &post) << "a collider added between two asks";
}

}  // namespace
