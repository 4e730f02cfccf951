/*
 * Runs a computer-driven truck in a small physics scene and checks the inputs its OpponentDriver
 * gives to the VehicleController. A test lays waypoints, places the opponent and usually a player,
 * ticks the engine in steps of 0.02 s and reads back gas, brake, steering and direction. Contacts
 * are either handed straight to the driver's collision handlers, which makes their timing exact,
 * or left to physics. The game mode and the source of the player's truck are static and outlive a
 * test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/OpponentDriver.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/NavAgent.h"
#include "platform/vehicle/NavCrowd.h"
#include "platform/vehicle/NavMesh.h"
#include "platform/vehicle/NavMeshBuilder.h"
#include "platform/vehicle/TruckScene.h"
#include "platform/vehicle/WaypointContainer.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

struct OpponentFixture : ::testing::Test {
    // Has to stay the first member: members are initialised in order, and the ground is created as
    // an object of this engine. Destruction runs the other way, so the engine goes last.
    Engine engine;
    GameObject& ground = truck_scene::Ground();
    int savedMode = Constant::modeID;

    // Some tests store a lambda in playerCarSource that refers to their local variables. Left in
    // place, it would be called by a later test after those variables are gone.
    ~OpponentFixture() override {
        Constant::modeID = savedMode;
        OpponentDriver::playerCarSource = nullptr;
    }

    WaypointContainer& Loop(const std::vector<Vector3>& points) {
        WaypointContainer& w = GameObject::Create("Waypoints").AddComponent<WaypointContainer>();
        for (const Vector3& p : points) w.AddWaypoint(p);
        return w;
    }
    // A heading of 0 faces +Z and 180 faces -Z. The "Enemy" tag is also what makes another driver
    // back off when the two touch.
    OpponentDriver& Opponent(const Vector3& at, float heading = 0.f, const std::string& name = "Opponent") {
        VehicleController& c = truck_scene::Truck(name, "Enemy", at, heading);
        OpponentDriver& d = c.gameObject().AddComponent<OpponentDriver>();
        d.smoothedSteer = false;  // inputs reach the controller unchanged
        return d;
    }
    // A stand-in for the player's truck where only its place matters.
    GameObject& PlayerMarker(const Vector3& at) {
        GameObject& p = GameObject::Create("Player truck");
        // The driver finds the player by this tag, unless playerCarSource names a truck.
        p.tag("Player");
        p.transform().position(at);
        return p;
    }
    // One step is 0.02 s, so 50 steps make a second at normal time scale.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // Carries only a tag and a name, which is enough for the driver's handlers and needs no real
    // impact.
    static Collision Contact(const std::string& tag) {
        Collision c;
        c.tag(tag);
        c.name(tag + " truck");
        return c;
    }
};

// A copy of the inputs at one moment, so later frames can be compared with it.
struct Inputs {
    float gas, brake, steer;
};
Inputs Read(const VehicleController& c) { return {c.gasInput(), c.brakeInput(), c.steerInput()}; }

TEST_F(OpponentFixture, OutsideTheDeathRaceItHoldsItsLastInputsWithin15Units) {
    Constant::modeID = 0;
    Loop({{40, 0, 60}, {-40, 0, 120}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    VehicleController& car = *driver.carController();
    GameObject& player = PlayerMarker(Vector3(300.f, 0.f, 0.f));
    // After 0.8 s of driving, gas and steering are both away from zero. Without that, the
    // comparison below would also pass for a driver that never did anything.
    Steps(40);
    const Inputs held = Read(car);
    ASSERT_GT(held.gas, 0.f);
    ASSERT_GT(std::abs(held.steer), 0.05f);  // turning towards the first waypoint

    // The player comes alongside, 14 units off, and stays there for two seconds.
    for (int i = 0; i < 100; ++i) {
        // The truck keeps rolling while its inputs are held, so the marker is moved along before
        // each step. A fixed one would soon fall outside the 15 units.
        player.transform().position(driver.transform().position() + Vector3(-14.f, 0.f, 0.f));
        Steps(1);
        const Inputs now = Read(car);
        ASSERT_FLOAT_EQ(now.gas, held.gas) << "step " << i;
        ASSERT_FLOAT_EQ(now.steer, held.steer) << "step " << i;
        ASSERT_FLOAT_EQ(now.brake, held.brake) << "step " << i;
    }
    // Far away again, it goes back to its waypoints (and never steered at the player).
    player.transform().position(Vector3(300.f, 0.f, 0.f));
    Steps(100);
    EXPECT_NE(Read(car).steer, held.steer);
}

TEST_F(OpponentFixture, InTheDeathRaceItSteersAtTheNearbyPlayerAtFullThrottle) {
    Constant::modeID = 2;
    struct Case {
        const char* name;
        Vector3 offset;  // from the opponent, which faces +Z
        // Expected sign of the steering input: 1 is right (+X), -1 is left, 0 is nearly straight.
        int steerSign;
        // Whether a navigation mesh is built. Without one the driver has to steer the same way.
        bool navMesh;
    };
    const Case cases[] = {
        {"player to the right", {12.f, 0.f, 4.f}, 1, true},
        {"player to the left", {-12.f, 0.f, 4.f}, -1, true},
        {"player dead ahead", {0.f, 0.f, 14.f}, 0, true},
        {"to the right, no navigation mesh", {12.f, 0.f, 4.f}, 1, false},
        {"to the left, no navigation mesh", {-12.f, 0.f, 4.f}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, so the trucks, player and waypoints of one case are gone
        // before the next begins. It is ticked directly, because Steps drives the fixture's
        // engine.
        Engine local;
        truck_scene::Ground();
        if (c.navMesh) {
            NavMeshBuilder builder;
            builder.AddGround(Vector3(0.f), Vector2(60.f, 60.f));
            local.System<NavCrowd>().navMesh(builder.Build());
        }
        // Its waypoint lies behind it, so any turn towards the side comes from the ramming.
        Loop({{0, 0, -100}});
        OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
        VehicleController& car = *driver.carController();
        // The opponent stands at the origin facing +Z, so the offset serves as a world position.
        // The side cases are about 12.6 units away and the one ahead 14, all within the 15 at
        // which the driver reacts to the player.
        GameObject& player = PlayerMarker(c.offset);
        int checked = 0;
        for (int i = 0; i < 25; ++i) {
            local.Tick(0.02f);
            if (i < 3) continue;  // the guide plans its first path
            // The expected inputs are only claimed below a speed of 10. At most 22 of the 25 steps
            // are checked, and the count after the loop rejects a run that stopped too early to
            // prove anything.
            if (car.speed() >= 10.f) break;
            ++checked;
            EXPECT_FLOAT_EQ(car.gasInput(), 1.f);
            if (c.steerSign > 0) {
                EXPECT_GT(car.steerInput(), 0.3f);
            } else if (c.steerSign < 0) {
                EXPECT_LT(car.steerInput(), -0.3f);
            } else {
                EXPECT_NEAR(car.steerInput(), 0.f, 0.1f);
            }
        }
        EXPECT_GT(checked, 5);
        if (c.navMesh) {
            ASSERT_NE(driver.navigatorAgent(), nullptr);
            // With a mesh, the agent's goal must be the player's own position, not the waypoint
            // behind the truck.
            EXPECT_NEAR(glm::distance(driver.navigatorAgent()->destination(), player.transform().position()), 0.f,
                        1e-3f);
        }
    }
}

TEST_F(OpponentFixture, BacksOffFromATruckUntil1point5SecondsAfterTheyPart) {
    Loop({{0, 0, 100}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    PlayerMarker(Vector3(300.f, 0.f, 0.f));  // far off: the driver follows its waypoints
    VehicleController& car = *driver.carController();
    Steps(2);
    // The driver must be going forward first, or the change to -1 below would prove nothing.
    ASSERT_EQ(car.direction(), 1);

    // A wall or a prop does not make it back off.
    driver.OnCollisionEnter(Contact("Untagged"));
    driver.OnCollisionExit(Contact("Untagged"));
    EXPECT_EQ(car.direction(), 1);

    driver.OnCollisionEnter(Contact("Player"));
    EXPECT_EQ(car.direction(), -1);
    // These 2 s are longer than the 1.5 s wait, so the test would fail if the wait were counted
    // from the first touch instead of from the separation.
    Steps(100);  // still touching: keeps reversing (brake drives it backwards)
    EXPECT_EQ(car.direction(), -1);
    EXPECT_FLOAT_EQ(car.gasInput(), 0.f);
    EXPECT_GT(car.brakeInput(), 0.f);

    // The wait starts here. The two checks at 1.4 s and 1.6 s enclose its end at 1.5 s.
    driver.OnCollisionExit(Contact("Player"));
    Steps(70);  // 1.4 s
    EXPECT_EQ(car.direction(), -1);
    Steps(10);  // 1.6 s
    EXPECT_EQ(car.direction(), 1);

    // Two separations half a second apart: forward again once the later wait is over.
    driver.OnCollisionEnter(Contact("Enemy"));
    driver.OnCollisionExit(Contact("Enemy"));
    // Half a second passes, so the first wait would end 1 s after the second separation and the
    // later one 1.5 s after it. The final 100 steps last 2 s and outlive both.
    Steps(25);
    driver.OnCollisionEnter(Contact("Enemy"));
    EXPECT_EQ(car.direction(), -1);
    driver.OnCollisionExit(Contact("Enemy"));
    Steps(100);
    EXPECT_EQ(car.direction(), 1);
}

TEST_F(OpponentFixture, NoseAgainstAWallItBacksOffThenDrivesOn) {
    // Its waypoint lies beyond a wall it faces, a few metres off.
    Loop({{0, 0, 100}});
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position(Vector3(0.f, 1.5f, 6.f));
    wall.AddComponent<BoxCollider>(Vector3(20.f, 3.f, 1.f));
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    PlayerMarker(Vector3(300.f, 0.f, 0.f));
    VehicleController& car = *driver.carController();
    // Step numbers of the two changes of direction, with -1 for one that has not happened yet. The
    // loop ends at the first return to forward, or after 500 steps (10 s).
    int reversedAt = -1, forwardAt = -1;
    for (int i = 0; i < 500 && forwardAt < 0; ++i) {
        Steps(1);
        if (reversedAt < 0 && car.direction() == -1) reversedAt = i;
        if (reversedAt >= 0 && car.direction() == 1) forwardAt = i;
    }
    ASSERT_GE(reversedAt, 0) << "pressed against the wall for good";
    EXPECT_GT(reversedAt, 100);  // not before two seconds of pressing
    // The wall's near face is at z = 5.5, so a centre below 4 shows that the truck did not push
    // through it.
    EXPECT_LT(driver.transform().position().z, 4.f);
    // A wait of 1.5 s is 75 steps; the tolerance allows five steps either way.
    EXPECT_NEAR((forwardAt - reversedAt) * 0.02f, 1.5f, 0.1f);
}

TEST_F(OpponentFixture, CloseByInTheMiddleOfAGearChangeItHoldsTheGasItDroveWith) {
    Constant::modeID = 0;
    // A far waypoint straight ahead gives the truck room to gain speed until it changes gear.
    Loop({{0, 0, 400}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    VehicleController& car = *driver.carController();
    GameObject& player = PlayerMarker(Vector3(300.f, 0.f, 0.f));
    // Gives up after about 20 s, and the assertion then reports that no gear change came.
    int i = 0;
    while (!car.changingGear() && i++ < 1000) Steps(1);
    ASSERT_TRUE(car.changingGear()) << "never changed gear";
    // The player comes alongside mid-shift and stays: the held gas is the driving one.
    for (int k = 0; k < 100; ++k) {
        player.transform().position(driver.transform().position() + Vector3(-12.f, 0.f, 0.f));
        Steps(1);
    }
    // If the driver froze a gas value lowered for the gear change, the truck would coast through
    // these two seconds. Both the gas and the speed have to show that it is still being driven.
    EXPECT_GT(car.gasInput(), 0.4f);
    EXPECT_GT(car.speed(), 20.f);
}

TEST_F(OpponentFixture, ItsWaitBeforeChargingAgainRunsOnGameTime) {
    Loop({{0, 0, 100}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    PlayerMarker(Vector3(300.f, 0.f, 0.f));
    VehicleController& car = *driver.carController();
    Steps(2);
    Time::timeScale(0.5f);  // slow motion: 1.5 game seconds take 3 real ones
    driver.OnCollisionEnter(Contact("Player"));
    driver.OnCollisionExit(Contact("Player"));
    // A wait on real time would be over after 75 steps, so still reversing after 140 shows that
    // the time scale counts.
    Steps(140);  // 2.8 s real, 1.4 s game
    EXPECT_EQ(car.direction(), -1);
    Steps(20);  // 3.2 s real, 1.6 s game
    EXPECT_EQ(car.direction(), 1);
}

TEST_F(OpponentFixture, RammingThePlayerMakesItReverseThenChargeAgain) {
    Constant::modeID = 2;
    // The waypoint is far behind, so only the pursuit of the player can bring the truck to the
    // contact.
    Loop({{0, 0, -200}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    // A real truck instead of a marker, because the collision has to come from physics. It stands
    // side-on, 12 units ahead.
    VehicleController& player = truck_scene::Truck("Player truck", "Player", Vector3(0.f, 0.5f, 12.f), 90.f);
    VehicleController& car = *driver.carController();
    ASSERT_EQ(&player.gameObject(), GameObject::FindWithTag("Player"));

    bool reversed = false, forwardAgain = false;
    // Lowest forward speed seen since reversing began. Going below -1 proves that the truck really
    // rolled back, and that not just its direction setting changed.
    float minForwardSpeed = 0.f;
    for (int i = 0; i < 600 && !forwardAgain; ++i) {
        Steps(1);
        if (car.direction() == -1) reversed = true;
        if (reversed) minForwardSpeed = std::min(minForwardSpeed, car.forwardSpeed());
        if (reversed && car.direction() == 1) forwardAgain = true;
    }
    EXPECT_TRUE(reversed) << "never touched the player";
    EXPECT_LT(minForwardSpeed, -1.f) << "did not actually back off";
    EXPECT_TRUE(forwardAgain);
    EXPECT_EQ(driver.player(), &player.gameObject());
}

// There are neither waypoints nor a player, so the speeds set below are what brings the trucks
// together. They face each other 9 units apart and close at 12 units a second.
TEST_F(OpponentFixture, TwoOpponentsTouchingBothReverse) {
    OpponentDriver& a = Opponent(Vector3(0.f, 0.5f, 0.f), 0.f, "Opponent A");
    OpponentDriver& b = Opponent(Vector3(0.f, 0.5f, 9.f), 180.f, "Opponent B");
    Steps(30);  // settle on the wheels
    a.GetComponent<RigidBody>()->velocity(Vector3(0.f, 0.f, 6.f));
    b.GetComponent<RigidBody>()->velocity(Vector3(0.f, 0.f, -6.f));
    bool bothReversed = false;
    for (int i = 0; i < 100 && !bothReversed; ++i) {
        Steps(1);
        // Both must be in reverse during the same step, so one truck backing off from a passive
        // one is not enough.
        bothReversed = a.carController()->direction() == -1 && b.carController()->direction() == -1;
    }
    EXPECT_TRUE(bothReversed);
}

TEST_F(OpponentFixture, WithoutAPlayerItSkipsNavigationAndKeepsItsInputs) {
    // Created before the driver so that messages from its very first frame are counted.
    LogCapture cap;
    // No waypoints either: the waypoint step never runs, so nothing is disabled.
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    Steps(50);
    EXPECT_TRUE(driver.enabled());
    EXPECT_FLOAT_EQ(driver.carController()->gasInput(), 0.f);
    EXPECT_EQ(cap.Count("no waypoints", LogLevel::Error), 0);
    EXPECT_EQ(driver.player(), nullptr);
}

TEST_F(OpponentFixture, APlayerRecreatedAfterStartIsNotFoundAgain) {
    Loop({{60, 0, 60}, {-60, 0, 120}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    GameObject& first = PlayerMarker(Vector3(200.f, 0.f, 0.f));
    Steps(40);
    ASSERT_EQ(driver.player(), &first);
    Object::Destroy(first);
    // Lets the destruction take effect before the inputs are recorded, so the record is what the
    // driver holds once its player is gone.
    Steps(1);
    const Inputs held = Read(*driver.carController());
    PlayerMarker(Vector3(-200.f, 0.f, 0.f));  // the replacement truck
    // The new marker has the right tag, and waypoints exist, yet one second later the inputs are
    // unchanged: the tag is not searched again, and without a player the waypoints are not
    // followed either.
    Steps(50);
    EXPECT_EQ(driver.player(), nullptr);
    EXPECT_FLOAT_EQ(driver.carController()->gasInput(), held.gas);
    EXPECT_FLOAT_EQ(driver.carController()->steerInput(), held.steer);
}

TEST_F(OpponentFixture, WithALevelSetUpItChasesTheTruckThatReplacedTheWreck) {
    Constant::modeID = 2;
    // A handle turns empty when its object is destroyed, so the source below returns null between
    // the two trucks and not a dangling pointer.
    Handle<GameObject> current = PlayerMarker(Vector3(-12.f, 0.f, 4.f));
    // Captures by reference, so giving current a new truck is all it takes for the driver to see
    // the replacement.
    OpponentDriver::playerCarSource = [&] { return current.get(); };
    Loop({{0, 0, -100}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    // Only five steps, so the opponent is still near the origin and the sign of its steering tells
    // which side it is heading for.
    Steps(5);
    EXPECT_LT(driver.carController()->steerInput(), -0.3f);
    Object::Destroy(*current);
    Steps(1);
    current = PlayerMarker(Vector3(12.f, 0.f, 4.f));  // the spare truck, on the other side
    Steps(5);
    EXPECT_EQ(driver.player(), current.get());
    EXPECT_GT(driver.carController()->steerInput(), 0.3f);
}

TEST_F(OpponentFixture, PrefersTheLevelSetUpsTruckAndIsInertWithoutControl) {
    Constant::modeID = 2;
    // The tagged truck is on the left and the one from the source on the right, so steering above
    // 0.3 shows which of them is chased.
    GameObject& tagged = PlayerMarker(Vector3(-12.f, 0.f, 4.f));
    GameObject& spawned = GameObject::Create("Spawned truck");
    spawned.transform().position(Vector3(12.f, 0.f, 4.f));
    OpponentDriver::playerCarSource = [&] { return &spawned; };
    Loop({{0, 0, -100}});
    OpponentDriver& driver = Opponent(Vector3(0.f, 0.5f, 0.f));
    Steps(5);
    EXPECT_EQ(driver.player(), &spawned);
    EXPECT_NE(driver.player(), &tagged);
    EXPECT_GT(driver.carController()->steerInput(), 0.3f);

    // While the truck may not be driven, the driver leaves the controller alone.
    VehicleController& car = *driver.carController();
    // The player is still the target in this mode, which would normally mean gas and steering.
    // Both are set to zero by hand and must stay there while control is off.
    car.canControl(false);
    car.gasInput(0.f);
    car.steerInput(0.f);
    Steps(20);
    EXPECT_FLOAT_EQ(car.gasInput(), 0.f);
    EXPECT_FLOAT_EQ(car.steerInput(), 0.f);
}

}  // namespace
