#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/TruckBuilder.h"
#include "data/TruckCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/TruckScene.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

// How the shipped trucks feel to somebody at the keys: full lock, reverse, a wall in front.
// Real Bullet, the engine's clock ticked by hand at the game's 60 frames a second.
struct DrivingFeel : ::testing::TestWithParam<int> {
    Engine engine;
    GameObject& ground = truck_scene::Ground(2000.f);
    // The behaviour every gameplay screen drives with.
    DrivingFeel() { VehicleController::behaviorType = BehaviorType::Fun; }
    ~DrivingFeel() override { VehicleController::behaviorType = BehaviorType::SemiArcade; }

    const TruckEntry& Entry() const { return TruckCatalogue::Shipped().At(GetParam()); }
    VehicleController& Truck(const Vector3& at, float yaw = 0.f) {
        GameObject& root = TruckBuilder::Build(Entry(), "Truck", "Player", at, yaw);
        return *root.GetComponent<VehicleController>();
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) engine.Tick(1.f / 60.f);
    }
    static GameObject& Wall(const Vector3& at, const Vector3& size) {
        GameObject& w = GameObject::Create("Wall");
        w.transform().position(at);
        w.AddComponent<BoxCollider>(size);
        return w;
    }
};

std::string TruckName(const ::testing::TestParamInfo<int>& info) {
    std::string n = TruckCatalogue::Shipped().At(info.param).name;
    std::replace_if(
        n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return std::to_string(info.param) + "_" + n;
}

// Held at walking pace on full lock, the truck goes round a circle a car park can hold.
TEST_P(DrivingFeel, FullLockAtLowSpeedTurnsInATightCircle) {
    VehicleController& vc = Truck({0.f, 0.5f, 0.f});
    Seconds(1.5f);
    vc.steerInput(1.f);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, minSpeed = 1e9f, maxSpeed = 0.f;
    float turned = 0.f, last = truck_scene::Heading(vc.transform());
    for (int frame = 0; frame < 60 * 40 && turned < 720.f; ++frame) {
        // A driver feathering the gas to stay between 15 and 20 km/h.
        vc.gasInput(vc.speed() < 17.f ? 1.f : 0.f);
        engine.Tick(1.f / 60.f);
        const float h = truck_scene::Heading(vc.transform());
        turned += std::abs(math::DeltaAngle(last, h));
        last = h;
        if (turned < 360.f) continue;  // the first lap settles the speed
        const Vector3 p = vc.transform().position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        minSpeed = std::min(minSpeed, vc.speed()), maxSpeed = std::max(maxSpeed, vc.speed());
    }
    const float across = std::max(maxX - minX, maxZ - minZ);
    std::printf("%s circle %.1f m at %.0f-%.0f km/h\n", Entry().name.c_str(), across, minSpeed, maxSpeed);
    ASSERT_GE(turned, 720.f) << "not round twice in 40 s";
    EXPECT_LE(across, 16.f);
    EXPECT_GE(minSpeed, 12.f);
    EXPECT_LE(maxSpeed, 22.f);
}

// From rest, reverse and full lock swing the nose round within a few seconds.
TEST_P(DrivingFeel, ReversingOnFullLockTurnsTheTruck) {
    VehicleController& vc = Truck({0.f, 0.5f, 0.f});
    Seconds(1.5f);
    const float start = truck_scene::Heading(vc.transform());
    vc.brakeInput(1.f);
    vc.steerInput(-1.f);
    Seconds(3.f);
    const float turned = std::abs(math::DeltaAngle(start, truck_scene::Heading(vc.transform())));
    std::printf("%s reverse 3 s turned %.0f deg\n", Entry().name.c_str(), turned);
    EXPECT_GE(turned, 45.f);
    EXPECT_LT(vc.forwardSpeed(), 0.f);
}

// Driven nose-first into a wall or a block, reverse and full lock get the truck clear of it.
TEST_P(DrivingFeel, BacksOutFromANoseFirstCrash) {
    const struct {
        const char* what;
        Vector3 at, size;
        float yaw;  // of the obstacle
    } obstacles[] = {{"wall", {0.f, 1.25f, 30.f}, {60.f, 2.5f, 1.f}, 0.f},
                     {"wall at an angle", {0.f, 1.25f, 30.f}, {60.f, 2.5f, 1.f}, 30.f},
                     {"block corner", {0.f, 1.6f, 33.f}, {6.f, 3.2f, 6.f}, 45.f}};
    float x = 0.f;
    for (const auto& o : obstacles) {
        GameObject& wall = Wall(o.at + Vector3(x, 0.f, 0.f), o.size);
        wall.transform().rotation(math::Euler(0.f, o.yaw, 0.f));
        VehicleController& vc = Truck({x, 0.5f, 0.f});
        x += 100.f;
        Seconds(1.f);
        vc.gasInput(1.f);
        Seconds(4.f);  // into it, and still pressing
        vc.gasInput(0.f);
        const Vector3 stuckAt = vc.transform().position();
        vc.brakeInput(1.f);
        vc.steerInput(1.f);
        float off = 0.f;
        for (int i = 0; i < 180; ++i) {
            engine.Tick(1.f / 60.f);
            off = std::max(off, stuckAt.z - vc.transform().position().z);
        }
        std::printf("%s backed %.1f m off the %s\n", Entry().name.c_str(), off, o.what);
        EXPECT_GE(off, 3.f) << o.what;
    }
}

// Shoved sideways into the outer wall, where the floor ends at the wall as in the levels,
// the truck stays up on all four wheels and drives away from it.
TEST_P(DrivingFeel, ShovedSidewaysIntoTheOuterWallItStaysOnItsWheels) {
    Wall({1000.5f, 1.25f, 0.f}, {1.f, 2.5f, 400.f});  // inner face on the floor's edge
    VehicleController& vc = Truck({998.f, 0.5f, 0.f});
    Seconds(1.f);
    const float rideHeight = vc.transform().position().y;
    vc.rigid().velocity(Vector3(8.f, 0.f, 0.f));
    Seconds(2.f);
    ASSERT_GT(vc.transform().position().x + Entry().track * 0.5f, 1000.02f) << "the wheels are not in the wall";
    EXPECT_NEAR(vc.transform().position().y, rideHeight, 0.1f);
    EXPECT_EQ(vc.groundedWheelCount(), 4);
    const float against = vc.transform().position().x;
    vc.gasInput(1.f);
    vc.steerInput(-1.f);
    Seconds(3.f);
    EXPECT_LT(vc.transform().position().x, against - 3.f);
}

INSTANTIATE_TEST_SUITE_P(ShippedTrucks, DrivingFeel, ::testing::Range(0, TruckCatalogue::kMinTrucks), TruckName);

}  // namespace
