#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarCamera.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    Engine engine;
    GameObject& rig = GameObject::Create("Main Camera");
    CarCamera& cam = rig.AddComponent<CarCamera>();

    GameObject& MakeTruck(const Vector3& at, float headingDegrees = 0.f, std::string tag = "Player") {
        GameObject& truck = GameObject::Create("Truck");
        truck.tag(std::move(tag));
        truck.transform().SetPositionAndRotation(at, math::Euler(0.f, headingDegrees, 0.f));
        return truck;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.f / 60.f);
    }
    Vector3 Rest(const GameObject& truck) const {
        const Transform& t = truck.transform();
        Vector3 back = -t.forward();
        back.y = 0.f;
        return t.position() + glm::normalize(back) * cam.distance + Vector3(0.f, cam.height, 0.f);
    }
    float LookError(const GameObject& truck) const {
        const Vector3 aim = truck.transform().position() + Vector3(0.f, cam.lookAtHeight, 0.f);
        return glm::distance(glm::normalize(aim - rig.transform().position()), rig.transform().forward());
    }
};

TEST_F(CameraFixture, SitsBehindAndAboveItsTruckLookingAtIt) {
    GameObject& truck = MakeTruck(Vector3(10.f, 0.f, 5.f), 90.f);  // facing +X
    cam.SetPlayerCar(truck);
    EXPECT_LT(glm::distance(rig.transform().position(), Vector3(10.f - cam.distance, cam.height, 5.f)), 1e-3f);
    Frames(5);
    EXPECT_LT(glm::distance(rig.transform().position(), Rest(truck)), 1e-3f);
    EXPECT_LT(LookError(truck), 1e-3f);
}

TEST_F(CameraFixture, TrailsAMovingTruckAndCatchesUpWhenItStops) {
    GameObject& truck = MakeTruck(Vector3(0.f));
    cam.SetPlayerCar(truck);
    // 20 m/s forward for a second: the rig lags behind its resting spot but keeps up.
    for (int i = 0; i < 60; ++i) {
        truck.transform().position(truck.transform().position() + Vector3(0.f, 0.f, 20.f / 60.f));
        Frames(1);
    }
    const float gap = truck.transform().position().z - rig.transform().position().z;
    EXPECT_GT(gap, cam.distance + 0.5f);
    EXPECT_LT(gap, cam.distance + 10.f);
    EXPECT_LT(LookError(truck), 1e-3f);
    Frames(180);
    EXPECT_LT(glm::distance(rig.transform().position(), Rest(truck)), 0.05f);
}

TEST_F(CameraFixture, SwingsRoundGraduallyWhenTheTruckTurns) {
    GameObject& truck = MakeTruck(Vector3(0.f));
    cam.SetPlayerCar(truck);
    truck.transform().rotation(math::Euler(0.f, 90.f, 0.f));
    Frames(1);
    // One frame later the rig has barely begun to swing...
    EXPECT_GT(glm::distance(rig.transform().position(), Rest(truck)), cam.distance);
    Frames(300);
    // ...and eventually sits behind the new heading.
    EXPECT_LT(glm::distance(rig.transform().position(), Rest(truck)), 0.05f);
    // Upside down or nose up, the heading is kept rather than spinning the rig.
    const Vector3 before = rig.transform().position();
    truck.transform().rotation(math::Euler(-90.f, 90.f, 0.f));
    Frames(30);
    EXPECT_LT(glm::distance(rig.transform().position(), before), 0.05f);
}

TEST_F(CameraFixture, WithoutTargetTakesThePlayerAndFindsItAgainAfterRespawn) {
    Frames(3);  // nothing to follow yet: stays put, no crash
    EXPECT_EQ(cam.playerCar(), nullptr);
    MakeTruck(Vector3(0.f, 0.f, 30.f), 0.f, "Enemy");
    GameObject& player = MakeTruck(Vector3(0.f, 0.f, -20.f));
    Frames(1);
    EXPECT_EQ(cam.playerCar(), &player);
    EXPECT_LT(glm::distance(rig.transform().position(), Rest(player)), 1e-3f);

    Object::Destroy(player);
    Frames(1);
    EXPECT_EQ(cam.playerCar(), nullptr);
    GameObject& respawned = MakeTruck(Vector3(50.f, 0.f, 0.f));
    Frames(1);
    EXPECT_EQ(cam.playerCar(), &respawned);
}

TEST_F(CameraFixture, SetPlayerCarSwitchesTrucks) {
    GameObject& first = MakeTruck(Vector3(0.f));
    GameObject& second = MakeTruck(Vector3(100.f, 0.f, 0.f), 180.f, "Untagged");
    cam.SetPlayerCar(first);
    Frames(2);
    cam.SetPlayerCar(second);
    Frames(2);
    EXPECT_EQ(cam.playerCar(), &second);
    EXPECT_LT(glm::distance(rig.transform().position(), Rest(second)), 1e-3f);
}

}  // namespace

namespace {

// A wall between the truck and the camera's resting spot: the camera comes in front of it,
// keeping the truck in view, and goes back out once the wall is gone.
TEST_F(CameraFixture, NeverSitsBehindAWallItWouldSeeTheTruckThrough) {
    GameObject& truck = MakeTruck(Vector3(0.f));
    truck.AddComponent<BoxCollider>(Vector3(2.f, 2.f, 4.f));  // its own body never blocks
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position({0.f, 2.f, -5.f});
    wall.AddComponent<BoxCollider>(Vector3(20.f, 6.f, 0.5f));
    cam.SetPlayerCar(truck);
    Frames(30);
    const Vector3 at = rig.transform().position();
    EXPECT_GT(at.z, -4.75f) << "in front of the wall";
    const Vector3 aim = truck.transform().position() + Vector3(0.f, cam.lookAtHeight, 0.f);
    for (const RaycastHit& hit : PhysicsWorld::Get().RaycastAll(at, aim - at, glm::distance(at, aim)))
        EXPECT_EQ(hit.gameObject(), &truck) << "nothing solid between the camera and the truck";
    EXPECT_LT(LookError(truck), 1e-3f);

    Object::Destroy(wall);
    Frames(240);
    EXPECT_LT(glm::distance(rig.transform().position(), Rest(truck)), 0.05f);
}

}  // namespace

namespace {

// Backed up against a tall wall, or reversing into the lagging camera: the camera keeps its
// distance, swinging up over the truck rather than ending inside its body.
TEST_F(CameraFixture, KeepsItsDistanceWhenTheTruckBacksIntoItOrAWall) {
    GameObject& truck = MakeTruck(Vector3(0.f));
    truck.AddComponent<BoxCollider>(Vector3(2.f, 2.f, 4.f));
    cam.SetPlayerCar(truck);
    Frames(10);
    for (int i = 0; i < 30; ++i) {  // 15 m/s backwards, faster than the rig eases away
        truck.transform().position(truck.transform().position() - Vector3(0.f, 0.f, 15.f / 60.f));
        Frames(1);
        const Vector3 aim = truck.transform().position() + Vector3(0.f, cam.lookAtHeight, 0.f);
        ASSERT_GE(glm::distance(rig.transform().position(), aim), cam.minimumDistance - 1e-3f) << "frame " << i;
    }

    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position(truck.transform().position() + Vector3(0.f, 3.f, -2.6f));
    wall.AddComponent<BoxCollider>(Vector3(20.f, 6.f, 0.4f));
    Frames(60);
    const Vector3 at = rig.transform().position();
    const Vector3 aim = truck.transform().position() + Vector3(0.f, cam.lookAtHeight, 0.f);
    EXPECT_GE(glm::distance(at, aim), cam.minimumDistance - 1e-3f);
    EXPECT_GT(at.z, wall.transform().position().z) << "in front of the wall";
    EXPECT_GT(at.y, aim.y + 1.f) << "up over the truck";
    for (const RaycastHit& hit : PhysicsWorld::Get().RaycastAll(at, aim - at, glm::distance(at, aim)))
        EXPECT_EQ(hit.gameObject(), &truck) << "nothing solid between the camera and the truck";
    EXPECT_LT(LookError(truck), 1e-3f);
}

// Nobody sees the rig while no frame is drawn, so it does not follow (and casts no rays);
// the first drawn frame finds it snapped behind the truck, clear of walls, as if it had been
// there all along.
TEST_F(CameraFixture, StaysPutWhileNoFrameIsDrawnAndSnapsBehindOnTheNextDrawnOne) {
    GameObject& truck = MakeTruck(Vector3(0.f));
    cam.SetPlayerCar(truck);
    const Vector3 placed = rig.transform().position();
    engine.framesDrawn = false;
    truck.transform().SetPositionAndRotation(Vector3(30.f, 0.f, 40.f), math::Euler(0.f, 90.f, 0.f));
    Frames(30);
    EXPECT_EQ(rig.transform().position(), placed);
    cam.SetPlayerCar(truck);
    EXPECT_EQ(rig.transform().position(), placed) << "a new truck waits for a drawn frame as well";

    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position(Vector3(30.f - 4.f, 3.f, 40.f));
    wall.AddComponent<BoxCollider>(Vector3(0.4f, 6.f, 20.f));
    engine.framesDrawn = true;
    Frames(1);
    const Vector3 at = rig.transform().position();
    EXPECT_GT(at.x, wall.transform().position().x) << "in front of the wall, not eased from afar";
    EXPECT_LT(glm::distance(at, truck.transform().position()), cam.distance + cam.height);
    EXPECT_LT(LookError(truck), 1e-3f);
}

// Nose to a wall, the view from behind would be all wall: the rig rises to look down past
// the truck, and comes back down once the way ahead is open.
TEST_F(CameraFixture, RisesOverTheTruckWithAWallJustAhead) {
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position({0.f, 1.5f, 3.f});
    wall.AddComponent<BoxCollider>(Vector3(20.f, 3.f, 1.f));
    GameObject& truck = MakeTruck(Vector3(0.f));
    cam.SetPlayerCar(truck);
    Frames(120);
    const float against = rig.transform().position().y;
    EXPECT_GT(against, cam.height + cam.wallRise * 0.5f);
    EXPECT_LT(LookError(truck), 1e-3f);
    truck.transform().position({0.f, 0.f, -30.f});  // backed well away: open road ahead
    Frames(240);
    EXPECT_NEAR(rig.transform().position().y, cam.height, 0.05f);
}

}  // namespace
