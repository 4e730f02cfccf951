#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/SandboxScene.h"
#include "content/TruckFactory.h"
#include "platform/core/LogCapture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;
using namespace physics_test;

namespace {

struct VehicleControllerTest : ::testing::Test {
    Engine engine;
    GameObject* ground = nullptr;
    void SetUp() override { ground = &MakeGround("Ground", 2000.f); }

    VehicleController& Truck(const Vector3& at = {0.f, 1.f, 0.f}, float maxspeed = 60.f) {
        GameObject& root = GameObject::Create("Truck");
        root.transform().position(at);
        TruckSpec spec;
        spec.tag = "Player";
        spec.maxspeed = maxspeed;
        VehicleController& vc = VehicleController::BuildTruck(root, spec);
        return vc;
    }
    // Lets a fresh truck settle on its springs.
    void Settle() { Steps(engine, 100); }
};

TEST_F(VehicleControllerTest, SettlesOnItsWheels) {
    VehicleController& vc = Truck();
    // A wheel object with something on it (a mesh would be) follows its wheel.
    Transform* wheel = vc.transform().Find("Wheel_0");
    ASSERT_NE(wheel, nullptr);
    wheel->gameObject().CreateChild("Tyre");
    Settle();
    EXPECT_LT(glm::length(wheel->position() - vc.WheelPosition(0)), 0.05f);
    EXPECT_LT(wheel->position().x, vc.transform().position().x);  // wheel 0 is front left
    EXPECT_GT(wheel->position().z, vc.transform().position().z);
    EXPECT_EQ(vc.groundedWheelCount(), 4);
    EXPECT_TRUE(vc.frontLeftGrounded());
    EXPECT_NEAR(vc.speed(), 0.f, 0.3f);
    EXPECT_GT(vc.transform().up().y, 0.99f);
    EXPECT_EQ(vc.rigid().gameObject().tag(), "Player");
}

// Wheel objects are only drawn: while no frame is, they stay put, and the next drawn frame
// puts them on their wheels again.
TEST_F(VehicleControllerTest, WheelObjectsWaitForADrawnFrame) {
    VehicleController& vc = Truck({0.f, 3.f, 0.f});
    Transform* wheel = vc.transform().Find("Wheel_0");
    ASSERT_NE(wheel, nullptr);
    wheel->gameObject().CreateChild("Tyre");
    Steps(engine, 1);
    const Vector3 local = wheel->localPosition();
    engine.framesDrawn = false;
    Settle();
    EXPECT_EQ(wheel->localPosition(), local);
    EXPECT_EQ(vc.groundedWheelCount(), 4) << "the truck itself is simulated all the same";
    engine.framesDrawn = true;
    Steps(engine, 1);
    EXPECT_LT(glm::length(wheel->position() - vc.WheelPosition(0)), 0.05f);
}

// A wheel object that shows something follows its wheel also when the wheels before it show
// nothing, and the empty ones are left where they are.
TEST_F(VehicleControllerTest, OnlyTheWheelObjectsThatShowSomethingArePlaced) {
    VehicleController& vc = Truck({20.f, 1.f, -10.f});
    Transform* shown = vc.transform().Find("Wheel_2");
    Transform* empty = vc.transform().Find("Wheel_0");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(empty, nullptr);
    shown->gameObject().CreateChild("Tyre");
    const Vector3 emptyAt = empty->localPosition();
    Settle();
    EXPECT_LT(glm::length(shown->position() - vc.WheelPosition(2)), 0.05f);
    EXPECT_EQ(empty->localPosition(), emptyAt);
}

TEST_F(VehicleControllerTest, ReachesAndHoldsItsMaximumSpeed) {
    VehicleController& vc = Truck();
    Settle();
    vc.gasInput(1.f);
    float top = 0.f;
    bool shifted = false;
    for (int i = 0; i < 1500; ++i) {
        Steps(engine, 1);
        top = std::max(top, vc.speed());
        shifted |= vc.changingGear();
    }
    EXPECT_NEAR(vc.speed(), 60.f, 3.f);
    EXPECT_LT(top, 64.f);
    EXPECT_GT(vc.forwardSpeed(), 0.f);
    EXPECT_GT(vc.transform().position().z, 100.f);  // forwards is +Z
    EXPECT_TRUE(shifted);
    EXPECT_GT(vc.currentGear(), 0);
    EXPECT_GT(vc.engineRPM(), vc.minEngineRPM());
}

TEST_F(VehicleControllerTest, BrakesToAStop) {
    VehicleController& vc = Truck();
    Settle();
    vc.gasInput(1.f);
    Steps(engine, 400);
    ASSERT_GT(vc.speed(), 40.f);
    vc.gasInput(0.f);
    vc.brakeInput(1.f);
    vc.aiControlled(true);  // no switch to reverse at the standstill
    Steps(engine, 300);
    EXPECT_LT(vc.speed(), 0.5f);
}

TEST_F(VehicleControllerTest, ReverseDrivesBackwards) {
    VehicleController& vc = Truck();
    Settle();
    vc.aiControlled(true);
    vc.direction(-1);
    vc.brakeInput(1.f);  // in reverse the brake pedal drives
    Steps(engine, 200);
    EXPECT_LT(vc.forwardSpeed(), -5.f);
    EXPECT_LT(vc.transform().position().z, -3.f);
    // A player holding the brake at a standstill switches to reverse by itself.
    VehicleController& other = Truck({20.f, 1.f, 0.f});
    Settle();
    other.brakeInput(1.f);
    Steps(engine, 150);
    EXPECT_EQ(other.direction(), -1);
    EXPECT_LT(other.forwardSpeed(), -3.f);
    LogCapture cap;
    other.direction(0);
    EXPECT_EQ(other.direction(), -1);
    EXPECT_EQ(cap.Count("direction", LogLevel::Error), 1);
}

TEST_F(VehicleControllerTest, KinematicTruckStaysFrozenUntilReleased) {
    VehicleController& vc = Truck({0.f, 3.f, 0.f});
    vc.rigid().isKinematic(true);
    vc.gasInput(1.f);
    Steps(engine, 100);
    EXPECT_FLOAT_EQ(vc.transform().position().y, 3.f);
    EXPECT_FLOAT_EQ(vc.transform().position().z, 0.f);
    vc.rigid().isKinematic(false);
    Steps(engine, 200);
    EXPECT_LT(vc.transform().position().y, 2.f);
    EXPECT_GT(vc.transform().position().z, 3.f);
}

TEST_F(VehicleControllerTest, OverturnedTruckRightsItselfAfterTheDelayUnlessSwitchedOff) {
    for (bool autoReset : {true, false}) {
        VehicleController& vc = Truck({autoReset ? 0.f : 30.f, 3.f, 0.f});
        vc.autoReset(autoReset);
        vc.transform().rotation(math::Euler(0.f, 0.f, 180.f));
        int resets = 0;
        vc.onReset.Subscribe([&](VehicleController&) { ++resets; });
        Steps(engine, 60);  // lands on its roof, comes to rest: not yet a second upside down at rest
        EXPECT_LT(vc.transform().up().y, 0.f);
        EXPECT_EQ(resets, 0);
        Steps(engine, 150);
        if (autoReset) {
            EXPECT_EQ(resets, 1);
            Steps(engine, 100);
            EXPECT_GT(vc.transform().up().y, 0.95f);
            EXPECT_EQ(vc.groundedWheelCount(), 4);
        } else {
            EXPECT_EQ(resets, 0);
            EXPECT_LT(vc.transform().up().y, 0.f);
        }
    }
}

TEST_F(VehicleControllerTest, JumpsARampLosesAndRegainsWheelContactAndLandsUpright) {
    // A 15° ramp from z = 30 to z = 45, 4 m high at its lip.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices({{-4.f, 0.f, 30.f}, {4.f, 0.f, 30.f}, {4.f, 4.f, 45.f}, {-4.f, 4.f, 45.f}});
    mesh->triangles({0, 2, 1, 0, 3, 2});
    GameObject& ramp = GameObject::Create("Ramp");
    ramp.AddComponent<MeshCollider>(mesh);

    VehicleController& vc = Truck({0.f, 1.f, 0.f}, 90.f);
    Settle();
    vc.gasInput(1.f);
    bool airborne = false, landed = false;
    float maxHeight = 0.f;
    for (int i = 0; i < 600 && !landed; ++i) {
        Steps(engine, 1);
        maxHeight = std::max(maxHeight, vc.transform().position().y);
        if (vc.transform().position().z > 46.f && vc.groundedWheelCount() == 0) airborne = true;
        if (airborne && vc.groundedWheelCount() >= 2) landed = true;
    }
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(landed);
    EXPECT_GT(maxHeight, 4.f);
    vc.gasInput(0.f);
    Steps(engine, 150);
    EXPECT_GT(vc.transform().up().y, 0.9f);
    EXPECT_EQ(vc.groundedWheelCount(), 4);
}

TEST_F(VehicleControllerTest, CrashHooksFireOnHardContactsOnly) {
    VehicleController& vc = Truck({0.f, 1.f, 0.f}, 80.f);
    GameObject& wall = GameObject::Create("Wall");
    wall.tag("Enemy");
    wall.transform().position({0.f, 2.f, 40.f});
    wall.AddComponent<BoxCollider>(Vector3(20.f, 4.f, 1.f));
    int sparks = 0, crashes = 0;
    float crashImpulse = 0.f;
    vc.onSpark.Subscribe([&](VehicleController&, const Vector3&, const Vector3&) { ++sparks; });
    vc.onCrash.Subscribe([&](VehicleController&, float impulse, const Vector3&) {
        ++crashes;
        crashImpulse = impulse;
    });
    Settle();
    EXPECT_EQ(crashes, 0);  // settling on the ground touches nothing with the chassis
    vc.gasInput(1.f);
    for (int i = 0; i < 500 && crashes == 0; ++i) Steps(engine, 1);
    EXPECT_EQ(crashes, 1);
    EXPECT_GE(sparks, 1);
    EXPECT_GT(crashImpulse, 0.f);

    // A game contact step replaces the built-in one and sees the other's tag.
    std::string seen;
    float relSpeed = 0.f;
    vc.onCollisionEnter.Subscribe([&](VehicleController&, const Collision& c) {
        seen = c.tag();
        relSpeed = glm::length(c.relativeVelocity());
    });
    vc.gasInput(0.f);
    vc.transform().position({0.f, 1.f, 0.f});
    vc.transform().rotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    vc.rigid().velocity(Vector3(0.f));
    Steps(engine, 50);
    vc.gasInput(1.f);
    for (int i = 0; i < 500 && seen.empty(); ++i) Steps(engine, 1);
    EXPECT_EQ(seen, "Enemy");
    EXPECT_GT(relSpeed, vc.minimumCollisionForce());
    EXPECT_EQ(crashes, 1);  // the built-in crash step stood aside
}

TEST_F(VehicleControllerTest, StepHooksAndPresetsApplyToEveryTruck) {
    VehicleController& vc = Truck();
    int steps = 0, frames = 0;
    vc.onPhysicsStep.Subscribe([&](VehicleController&) { ++steps; });
    vc.onFrameUpdate.Subscribe([&](VehicleController&) { ++frames; });
    engine.Tick(0.05f);  // two fixed steps in one frame
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(frames, 1);
    vc.repairNow(true);
    int repairs = 0;
    vc.onRepair.Subscribe([&](VehicleController&) { ++repairs; });
    Steps(engine, 3);
    EXPECT_EQ(repairs, 3);

    // Steering right turns the truck towards +X; the drift preset keeps less grip at the rear.
    Settle();
    vc.gasInput(0.6f);
    vc.steerInput(1.f);
    Steps(engine, 150);
    EXPECT_GT(vc.transform().position().x, 2.f);
    EXPECT_GT(vc.steerAngle(), 5.f);
    const BehaviorType saved = VehicleController::behaviorType;
    VehicleController::behaviorType = BehaviorType::Drift;
    EXPECT_LT(DrivingPreset::For(VehicleController::behaviorType).rearGripScale, 1.f);
    VehicleController::behaviorType = saved;
}

// A gameplay screen builds its trucks before its HUD chooses the behaviour: the trucks must
// drive with the chosen one, not with whatever was in force when they were built (the
// previous screen's, or the default on the first screen of the process).
TEST_F(VehicleControllerTest, ATruckDrivesWithTheBehaviourInForceWhenItFirstSteps) {
    const BehaviorType saved = VehicleController::behaviorType;
    for (const auto& [built, chosen] : {std::pair{BehaviorType::SemiArcade, BehaviorType::Fun},
                                        std::pair{BehaviorType::Fun, BehaviorType::Simulator}}) {
        VehicleController::behaviorType = built;
        VehicleController& vc = Truck();
        VehicleController::behaviorType = chosen;
        Steps(engine, 1);
        EXPECT_EQ(vc.rigid().angularDrag(), DrivingPreset::For(chosen).angularDrag);
        EXPECT_NE(vc.rigid().angularDrag(), DrivingPreset::For(built).angularDrag);
        GameObject::Destroy(vc.gameObject());
        Steps(engine, 1);
    }
    VehicleController::behaviorType = saved;
}

TEST_F(VehicleControllerTest, CannotBeDrivenWhileCanControlIsOff) {
    VehicleController& vc = Truck();
    Settle();
    vc.canControl(false);
    vc.gasInput(1.f);
    Steps(engine, 100);
    EXPECT_LT(vc.speed(), 1.f);
    vc.canControl(true);
    Steps(engine, 100);
    EXPECT_GT(vc.speed(), 10.f);
}

TEST_F(VehicleControllerTest, GroundThatGoesAwayUnderTheWheelsIsNotReadAgain) {
    // A pad the truck stands on is destroyed, another disabled: what the wheels stood on in
    // the last step must read as gone, not as freed memory.
    auto pad = [](const std::string& name, float x) -> GameObject& {
        GameObject& g = GameObject::Create(name);
        g.transform().position({x, 0.25f, 0.f});
        g.AddComponent<BoxCollider>(Vector3(6.f, 0.5f, 8.f));
        return g;
    };
    GameObject& doomed = pad("Doomed", 0.f);
    GameObject& hidden = pad("Hidden", 20.f);
    VehicleController& a = Truck({0.f, 1.5f, 0.f});
    VehicleController& b = Truck({20.f, 1.5f, 0.f});
    Settle();
    ASSERT_NE(a.WheelGroundCollider(0), nullptr);
    ASSERT_EQ(a.WheelGroundCollider(0)->gameObject().name(), "Doomed");
    ASSERT_EQ(b.WheelGroundCollider(0)->gameObject().name(), "Hidden");

    Object::Destroy(doomed);
    hidden.SetActive(false);
    engine.Tick(0.02f);
    EXPECT_EQ(a.WheelGroundCollider(0), nullptr);
    Steps(engine, 100);
    for (VehicleController* vc : {&a, &b}) {
        ASSERT_NE(vc->WheelGroundCollider(0), nullptr);
        EXPECT_EQ(vc->WheelGroundCollider(0)->gameObject().name(), "Ground");
        EXPECT_EQ(vc->groundedWheelCount(), 4);
    }
}

}  // namespace

namespace {

TEST(VehicleOnMudTest, MudSlowsATruckDown) {
    // The same truck and throttle on a dry and on a muddy strip.
    Engine engine;
    auto strip = [](const std::string& name, float x, const PhysicMaterial& m) {
        GameObject& g = GameObject::Create(name);
        g.transform().position({x, -0.5f, 0.f});
        g.AddComponent<BoxCollider>(Vector3(10.f, 1.f, 1000.f)).material(m);
    };
    strip("Dry", 0.f, PhysicMaterial::Default());
    strip("Mud", 20.f, PhysicMaterial::Mud());
    auto truck = [](float x) -> VehicleController& {
        GameObject& root = GameObject::Create("Truck");
        root.transform().position({x, 1.f, 0.f});
        return VehicleController::BuildTruck(root, TruckSpec{});
    };
    VehicleController& dry = truck(0.f);
    VehicleController& mud = truck(20.f);
    Steps(engine, 100);
    ASSERT_NE(mud.WheelGroundCollider(0), nullptr);
    EXPECT_EQ(mud.WheelGroundCollider(0)->gameObject().name(), "Mud");
    dry.gasInput(1.f);
    mud.gasInput(1.f);
    Steps(engine, 300);
    EXPECT_GT(dry.speed(), 35.f);
    EXPECT_LT(mud.speed(), 0.6f * dry.speed());
}

}  // namespace

namespace {

TEST(TruckCollisionTest, RammingTrucksEachSeeTheOtherOnceWithTheClosingSpeed) {
    Engine engine;
    MakeGround("Ground", 500.f);
    auto truck = [](const std::string& tag, const Vector3& at, float yaw) -> VehicleController& {
        GameObject& root = GameObject::Create(tag + "Truck");
        root.transform().SetPositionAndRotation(at, math::Euler(0.f, yaw, 0.f));
        TruckSpec spec;
        spec.tag = tag;
        return VehicleController::BuildTruck(root, spec);
    };
    VehicleController& player = truck("Player", {0.f, 1.f, 0.f}, 0.f);
    VehicleController& enemy = truck("Enemy", {0.f, 1.f, 30.f}, 180.f);
    struct Seen {
        int enters = 0, exits = 0;
        std::string tag;
        float closing = 0.f;
    } bySide[2];
    int k = 0;
    for (VehicleController* vc : {&player, &enemy}) {
        Seen& s = bySide[k++];
        vc->onCollisionEnter.Subscribe([&s](VehicleController&, const Collision& c) {
            if (c.CompareTag("Untagged")) return;  // the ground, should the chassis touch it
            ++s.enters;
            s.tag = c.tag();
            s.closing = glm::length(c.relativeVelocity());
        });
        vc->onCollisionExit.Subscribe([&s](VehicleController&, const Collision& c) {
            if (!c.CompareTag("Untagged")) ++s.exits;
        });
    }
    Steps(engine, 100);
    player.gasInput(1.f);
    enemy.gasInput(1.f);
    float closingBefore = 0.f;
    for (int i = 0; i < 400 && bySide[0].enters == 0; ++i) {
        closingBefore = glm::length(player.rigid().velocity() - enemy.rigid().velocity());
        Steps(engine, 1);
    }
    ASSERT_EQ(bySide[0].enters, 1);
    EXPECT_EQ(bySide[1].enters, 1);
    EXPECT_EQ(bySide[0].tag, "Enemy");
    EXPECT_EQ(bySide[1].tag, "Player");
    EXPECT_NEAR(bySide[0].closing, closingBefore, 0.2f * closingBefore);
    EXPECT_FLOAT_EQ(bySide[0].closing, bySide[1].closing);
    // Backing off separates them: one exit each.
    player.gasInput(0.f);
    enemy.gasInput(0.f);
    player.aiControlled(true);
    enemy.aiControlled(true);
    player.direction(-1);
    enemy.direction(-1);
    player.brakeInput(1.f);
    enemy.brakeInput(1.f);
    Steps(engine, 150);
    EXPECT_EQ(bySide[0].exits, 1);
    EXPECT_EQ(bySide[1].exits, 1);
}

}  // namespace

// Off the throttle a truck slows like one, in gear and on fat tyres: from 39 km/h it loses
// a good part of its speed in 1.5 s, yet rolls on rather than stopping dead.
TEST_F(VehicleControllerTest, OffTheThrottleItSlowsLikeATruck) {
    GameObject& root = GameObject::Create("Sandbox truck");
    root.transform().position({0.f, 1.f, 0.f});
    VehicleController& vc = VehicleController::BuildTruck(root, TruckFactory::Spec("Player"));
    Settle();
    vc.gasInput(1.f);
    for (int i = 0; i < 2000 && vc.speed() < 39.f; ++i) Steps(engine, 1);
    ASSERT_GE(vc.speed(), 39.f);
    vc.gasInput(0.f);
    const float released = vc.speed();
    Steps(engine, 75);  // 1.5 s
    EXPECT_LT(vc.speed(), released - 6.f) << "engine braking and rolling resistance";
    EXPECT_GT(vc.speed(), released - 20.f) << "it coasts, it does not brake hard";
}

// The arena's drums and boxes are loose props: a monster truck at a steady 25 km/h shoves
// them aside or climbs them, and is not held up by them.
TEST_F(VehicleControllerTest, SmallPropsArePushedAsideNotWalls) {
    for (const char* prop : {"Drum", "WoodBox"}) {
        Engine local;
        MakeGround("Ground", 400.f);
        SandboxScene::BuildProps();
        GameObject* target = GameObject::FindWithTag(prop);
        ASSERT_NE(target, nullptr) << prop;
        ASSERT_NE(target->GetComponent<RigidBody>(), nullptr) << prop << " is loose";
        const Vector3 at = target->transform().position();
        GameObject& root = GameObject::Create("Sandbox truck");
        root.transform().SetPositionAndRotation({at.x + 40.f, 1.f, at.z}, math::Euler(0.f, -90.f, 0.f));
        VehicleController& vc = VehicleController::BuildTruck(root, TruckFactory::Spec("Player"));
        vc.maxspeed(25.f);
        Steps(local, 50);
        vc.gasInput(1.f);
        float slowest = 100.f;
        for (int i = 0; i < 1500 && root.transform().position().x > at.x + 6.f; ++i) Steps(local, 1);
        for (int i = 0; i < 150; ++i) {  // the next 3 s carry it over and past the prop
            Steps(local, 1);
            slowest = std::min(slowest, vc.speed());
        }
        EXPECT_LT(root.transform().position().x, at.x - 8.f) << prop << ": the truck got past";
        EXPECT_GT(slowest, 8.f) << prop << ": it kept going";
    }
}
