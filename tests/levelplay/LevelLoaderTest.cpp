/*
 * Opens run screens from a stored truck choice and a layout, then checks which truck the loader
 * spawns, where, with what tuning, and when it is held still. The store is written before Open
 * because the choices take effect at the level start. Time advances through Run, and the spawn
 * freeze is bracketed by checks just before and just after its expected moment.
 */
#include <gtest/gtest.h>

#include "RunScreen.h"
#include "platform/core/LogCapture.h"

using namespace engine;
using run_screen::Fixture;
using run_screen::Layout;

namespace {

// Frozen means that the player's rigid body is kinematic. The truck is looked up at each call
// because a respawn replaces it.
bool Frozen() { return LevelLoader::Player()->GetComponent<RigidBody>()->isKinematic(); }

TEST_F(Fixture, ALentTruckServesExactlyOneLevelStart) {
    store().SetInt("SelectedCarNo", 1);
    store().SetInt("TryFreeTruck", 3);
    Open(Layout{});
    EXPECT_EQ(LevelLoader::Player()->name(), "Truck3");
    EXPECT_EQ(store().GetInt("TryFreeTruck", -1), 0);
    // TryFreeTruck drops to 0 at the start that uses it, while TrialLevel stays 1 for that level.
    // The next Open finds no loan and falls back to the selected Truck1.
    EXPECT_EQ(store().GetInt("TrialLevel", -1), 1);

    Open(Layout{});
    EXPECT_EQ(LevelLoader::Player()->name(), "Truck1");
    EXPECT_EQ(store().GetInt("TrialLevel", -1), 0);
}

TEST_F(Fixture, ATruckAtTheLevelsSpawnPointFreezesUntilTheFirstInput) {
    Layout layout;
    layout.spawnPoint = true;
    GamePlayHud& hud = Open(layout);
    GameObject* car = LevelLoader::Player();
    EXPECT_NEAR(car->transform().position().x, 10.f, 1e-3f);
    EXPECT_TRUE(LevelLoader::Current()->isSpawningPosition);
    // The freeze falls about 2.5 s after the start: absent at 2.4 s, present at 2.6 s.
    Run(2.4f);
    EXPECT_FALSE(Frozen());
    Run(0.2f);
    EXPECT_TRUE(Frozen());
    Run(5.f);
    EXPECT_TRUE(Frozen());
    StartDriving(hud);
    Run(0.2f);
    EXPECT_TRUE(Frozen()) << "released 0.25 s after the first input, not before";
    Run(0.1f);
    EXPECT_FALSE(Frozen());
}

TEST_F(Fixture, TheSpawnFreezeNeverCatchesATruckAlreadyMoving) {
    Layout layout;
    layout.spawnPoint = true;
    GamePlayHud& hud = Open(layout);
    Run(1.f);
    StartDriving(hud);
    Run(4.f);
    EXPECT_FALSE(Frozen());
}

TEST_F(Fixture, WithoutASpawnPointTheTruckIsNeverFrozen) {
    Open(Layout{}, 2);
    EXPECT_NEAR(LevelLoader::Player()->transform().position().z, 20.f, 1e-3f);
    EXPECT_FALSE(LevelLoader::Current()->isSpawningPosition);
    Run(4.f);
    EXPECT_FALSE(Frozen());
}

TEST_F(Fixture, ModeTuningOverridesTheTruck) {
    struct Case {
        int mode;
        float torque, top, brake, rpm;
    };
    const TruckSpec spec = TruckFactory::Spec("Player");
    // Mode 2 replaces torque, top speed and brake but keeps the truck's minimum rpm; mode 5 keeps
    // the brake; mode 0 keeps all four values.
    for (const Case c :
         {Case{2, 6000.f, 400.f, 10000.f, spec.minEngineRPM}, Case{5, 10000.f, 500.f, spec.brakeTorque, 500.f},
          Case{0, spec.engineTorque, spec.maxspeed, spec.brakeTorque, spec.minEngineRPM}}) {
        Layout layout;
        layout.mode = c.mode;
        Open(layout);
        const VehicleController& vc = *LevelLoader::PlayerController();
        EXPECT_FLOAT_EQ(vc.engineTorque(), c.torque) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(vc.maxspeed(), c.top) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(vc.brakeTorque(), c.brake) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(vc.minEngineRPM(), c.rpm) << "mode " << c.mode;
    }
}

TEST_F(Fixture, ReEnablingTheLoaderKeepsTheLevelAndReplacesOnlyTheTruck) {
    Open(Layout{});
    LevelLoader& loader = *LevelLoader::Current();
    // A handle turns false once its object is destroyed, so the test can see the old truck go
    // without touching a dangling pointer.
    Handle<GameObject> level = loader.levelObject;
    Handle<GameObject> first = loader.PlayerCar;
    loader.gameObject().SetActive(false);
    loader.gameObject().SetActive(true);
    engine.Tick(0.02f);
    EXPECT_TRUE(level == loader.levelObject);
    EXPECT_FALSE(first) << "the old truck is gone";
    ASSERT_TRUE(loader.PlayerCar);
    // Everybody reads the new truck through the loader, so nobody holds the old one.
    EXPECT_EQ(loader.drivingControls->vehicle(), LevelLoader::PlayerController());
    EXPECT_EQ(loader.carCamera->playerCar(), LevelLoader::Player());
}

TEST_F(Fixture, OutOfRangeLevelsAndTrucksAreClampedWithALogLine) {
    store().SetInt("SelectedCarNo", 99);
    LogCapture log;
    Open(Layout{}, 7);
    EXPECT_EQ(LevelLoader::Player()->name(), "Truck0");
    EXPECT_NEAR(LevelLoader::Player()->transform().position().z, 20.f, 1e-3f) << "the last level's position";
    EXPECT_EQ(log.Count("truck 99", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("level 7", LogLevel::Warning), 1);
}

}  // namespace
