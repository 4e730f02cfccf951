/*
 * Builds levels and trucks from the shipped data and holds the resulting object tree against that
 * data. LevelFile loads a LevelData, LevelBuilder turns it into a tree under one root with the
 * level's task on it, and TruckBuilder makes trucks from catalogue entries. Some tests compare
 * counts and links soon after the build; others tick the physics to see that trucks stand, wait
 * and drive. Waves beyond the first exist from the start but stay inactive until the task releases
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "combat/LevelBaseTask.h"
#include "combat/LevelTaskFreeStyle.h"
#include "combat/OpponentDriver.h"
#include "content/LevelBuilder.h"
#include "content/TruckBuilder.h"
#include "data/LevelFile.h"
#include "data/TruckCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animation.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointContainer.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

struct ShippedLevel {
    int mode, number;
};

// Every level file the game ships, by mode and number.
std::vector<ShippedLevel> Shipped() {
    // Goes through the modes in order and skips numbers without a file, so a mode may ship fewer
    // levels than kLevelsPerMode.
    std::vector<ShippedLevel> levels;
    for (int mode = 0; mode < 6; ++mode)
        for (int n = 1; n <= LevelFile::kLevelsPerMode; ++n)
            if (std::filesystem::exists(LevelFile::Path(mode, n))) levels.push_back({mode, n});
    return levels;
}

// Loads and builds one shipped level. The order of the members matters: the log is capturing
// before the engine and the level exist, and the engine is there before anything is created in it.
struct LevelScene {
    LogCapture log{LogLevel::Warning};
    Engine engine;
    LevelData data;
    GameObject* level = nullptr;

    explicit LevelScene(ShippedLevel which) {
        std::string error;
        auto loaded = LevelFile::Load(LevelFile::Path(which.mode, which.number), which.mode, error);
        // ASSERT cannot be used in a constructor because it returns, so a failed load is recorded
        // and a default LevelData is built instead.
        EXPECT_TRUE(loaded) << error;
        if (loaded) data = *loaded;
        level = &LevelBuilder::Build(data, TruckCatalogue::Shipped());
    }
    // Ticks in steps of 0.02 seconds. Adding 0.5 rounds to the nearest count, so 0.1 seconds give
    // 5 ticks even if the division comes out just under 5.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    }
    Transform* Find(const std::string& path) const { return level->transform().Find(path); }
    // Walks inactive objects too, which the tests need because later waves are switched off.
    std::vector<GameObject*> Tagged(const std::string& tag) const {
        std::vector<GameObject*> out;
        level->ForEachInTree([&](GameObject& g) {
            if (g.CompareTag(tag)) out.push_back(&g);
        });
        return out;
    }
    int Named(const std::string& name) const {
        int n = 0;
        level->ForEachInTree([&](GameObject& g) { n += g.name() == name ? 1 : 0; });
        return n;
    }
};

std::string Describe(ShippedLevel l) {
    return std::string(LevelFile::ModeFolder(l.mode)) + "/" + std::to_string(l.number);
}

TEST(LevelBuilder, EveryShippedLevelBuildsWithItsParts) {
    for (ShippedLevel which : Shipped()) {
        SCOPED_TRACE(Describe(which));
        LevelScene scene(which);
        const LevelData& d = scene.data;
        // A few ticks let the components start, so errors from start-up are caught as well as
        // those from the build.
        scene.Run(0.1f);
        EXPECT_EQ(scene.log.Count("", LogLevel::Error), 0) << scene.log.Dump();

        ASSERT_NE(scene.Find("Sun"), nullptr);
        EXPECT_NE(scene.Find("Sun")->GetComponent<Light>(), nullptr);
        EXPECT_GE(scene.Named("Floor"), 1);
        EXPECT_EQ(scene.Named("Wall") > 0, d.ground.walls);
        EXPECT_EQ(scene.Named("Block"), static_cast<int>(d.blocks.size()));
        EXPECT_EQ(scene.Named("Ramp"), static_cast<int>(d.ramps.size()));
        EXPECT_EQ(scene.Named("Mud"), static_cast<int>(d.mud.size()));
        EXPECT_EQ(scene.Find("Props")->childCount(), static_cast<int>(d.props.size()));

        for (int i = 0; i < 3; ++i) {
            Transform* cam = scene.Find("StartCam" + std::to_string(i));
            ASSERT_NE(cam, nullptr) << i;
            EXPECT_NE(cam->GetComponentInChildren<Camera>(true), nullptr);
            EXPECT_FALSE(cam->gameObject().activeSelf());
        }
        auto* loop = scene.Find("Waypoints")->GetComponent<WaypointContainer>();
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->count(), static_cast<int>(d.waypoints.size()));

        const auto enemies = scene.Tagged("Enemy");
        EXPECT_EQ(enemies.size(), d.opponents.size());
        for (GameObject* e : enemies) {
            auto* driver = e->GetComponent<OpponentDriver>();
            ASSERT_NE(driver, nullptr) << e->name();
            // Opponents share the level's one waypoint loop rather than holding copies.
            EXPECT_EQ(driver->waypointsContainer.get(), loop);
            // In modes 2 and 3 the opponents' bodies begin kinematic, so forces do not move them
            // until that is lifted.
            EXPECT_EQ(e->GetComponent<RigidBody>()->isKinematic(), d.mode == 2 || d.mode == 3) << e->name();
        }

        for (const char* name : {"LevelCompleteTrigger", "LevelFailTrigger"}) {
            // The volume must exist exactly when the level data has one; a stray trigger fails as
            // much as a missing one.
            const bool wanted =
                std::string(name) == "LevelCompleteTrigger" ? d.finish.has_value() : d.failVolume.has_value();
            Transform* volume = scene.Find(name);
            ASSERT_EQ(volume != nullptr, wanted) << name;
            if (volume) {
                EXPECT_TRUE(volume->GetComponent<BoxCollider>()->isTrigger());
            }
        }
        for (const char* name : {"Vortex", "Pit"}) {
            const bool wanted = std::string(name) == "Vortex" ? d.vortex.has_value() : d.pit.has_value();
            Transform* zone = scene.Find(name);
            ASSERT_EQ(zone != nullptr, wanted) << name;
            if (zone) {
                EXPECT_TRUE(zone->GetComponent<Collider>()->isTrigger());
            }
        }

        auto* task = scene.level->GetComponent<LevelBaseTask>();
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->EnemyWaves, static_cast<int>(d.waves.size()));
        EXPECT_EQ(task->WaveTask, d.waves);
        EXPECT_EQ(task->TotalEnemies, static_cast<int>(d.opponents.size()));
        EXPECT_EQ(task->startCam.size(), 3u);
        ASSERT_TRUE(task->spawnPosition);
        EXPECT_EQ(task->spawnPosition->gameObject().name(), "SpawnPoint");
        EXPECT_LT(glm::distance(task->spawnPosition->position(), d.spawn->position), 1e-4f);
        ASSERT_TRUE(task->startingFireworks);
        EXPECT_FALSE(task->startingFireworks->activeSelf());
        EXPECT_EQ(task->GarageCamera.get() != nullptr, d.garage.has_value());
        // Adds up where the opponents of later waves are kept. A garage cut-scene holds one of
        // them, so together with the first wave the total has to equal the opponents in the data.
        const size_t later = task->carsWave2.size() + task->carsWave3.size() + task->CarAnimation.size();
        EXPECT_EQ(task->EnemyObject.size() + later, d.opponents.size());
        // With a garage there is one cut-scene for each wave after the first, so two waves give
        // one.
        EXPECT_EQ(task->CarAnimation.size(), d.garage ? d.waves.size() - 1 : 0u);
        for (const auto& e : task->EnemyObject) {
            // The first wave waits for the task, except where no call would wake it.
            EXPECT_EQ(e->activeInHierarchy(), d.mode == 3 || d.mode == 5) << e->name();
        }

        auto* goals = scene.level->GetComponent<LevelTaskFreeStyle>();
        ASSERT_EQ(goals != nullptr, d.mode == 5);
        if (goals) {
            EXPECT_EQ(goals->goals.PointsRequired, d.freeStyle->PointsRequired);
            EXPECT_EQ(goals->goals.ObjectiveCount, d.freeStyle->ObjectiveCount);
            EXPECT_EQ(goals->goals.EarnedReward, d.freeStyle->EarnedReward);
        }
    }
}

TEST(LevelBuilder, ATruckAtTheSpawnPointStandsOnTheFloor) {
    for (ShippedLevel which : Shipped()) {
        SCOPED_TRACE(Describe(which));
        LevelScene scene(which);
        const LevelData::Placement spawn = *scene.data.spawn;
        GameObject& truck =
            TruckBuilder::Build(TruckCatalogue::Shipped().At(0), "Player", "Player", spawn.position, spawn.yaw);
        scene.Run(2.f);
        auto* vc = truck.GetComponent<VehicleController>();
        EXPECT_EQ(vc->groundedWheelCount(), 4);
        // The 0.6 of play covers the truck settling on its suspension; more would mean a fall or a
        // launch.
        EXPECT_NEAR(truck.transform().position().y, spawn.position.y, 0.6f);
    }
}

TEST(LevelBuilder, EveryOpponentStartsOnFreeFloor) {
    for (ShippedLevel which : Shipped()) {
        SCOPED_TRACE(Describe(which));
        LevelScene scene(which);
        std::vector<std::pair<GameObject*, Vector3>> trucks;
        for (GameObject* e : scene.Tagged("Enemy")) {
            // The third wave's garage truck waits where the second wave's did: they never
            // stand there together.
            if (e->parent()->name() == "CarAnimation2") continue;
            // Wake every wave at once, each truck parked where the level put it.
            for (GameObject* g = e; g && g != scene.level; g = g->parent()) g->SetActive(true);
            // A kinematic body would hang in place and hide a bad spot, and a running driver would
            // leave it; both are switched off so the floor alone holds the truck.
            e->GetComponent<RigidBody>()->isKinematic(false);
            e->GetComponent<OpponentDriver>()->enabled(false);
            trucks.emplace_back(e, e->transform().position());
        }
        scene.Run(2.f);
        for (auto& [truck, start] : trucks) {
            EXPECT_EQ(truck->GetComponent<VehicleController>()->groundedWheelCount(), 4) << truck->name();
            // Sliding or being pushed away by a unit or more fails, even with all four wheels
            // down.
            EXPECT_LT(glm::distance(truck->transform().position(), start), 1.f) << truck->name();
        }
    }
}

TEST(LevelBuilder, TheSecondWaveDrivesOutOfTheGarage) {
    LevelScene scene({0, 2});
    auto* task = scene.level->GetComponent<LevelBaseTask>();
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->CarAnimation.size(), 1u);
    GameObject& anim = *task->CarAnimation[0];
    EXPECT_FALSE(anim.activeSelf());
    ASSERT_GE(anim.transform().childCount(), 2);
    // The cut-scene's first child is the opponent that joins the fight; the second does not carry
    // the enemy tag and is hidden once the scene has played.
    EXPECT_EQ(anim.transform().GetChild(0)->gameObject().tag(), "Enemy");
    EXPECT_NE(anim.transform().GetChild(1)->gameObject().tag(), "Enemy");
    ASSERT_EQ(task->carsWave2.size(), 1u);
    EXPECT_FALSE(task->carsWave2[0]->activeInHierarchy());
    ASSERT_TRUE(task->GarageCamera);
    EXPECT_FALSE(task->GarageCamera->activeSelf());
    EXPECT_NE(task->GarageCamera->GetComponent<Camera>(), nullptr);
    ASSERT_TRUE(task->GarageDoorAnimation);
    // The door animation waits disabled, so it does not play when the level loads.
    EXPECT_FALSE(task->GarageDoorAnimation->enabled());
}

TEST(LevelBuilder, TheTaskReleasesTheFirstWaveThenTheGarageTruckAndTheSecondWave) {
    LogCapture log{LogLevel::Warning};
    Engine engine;
    // Both are static and outlive the test, so they are put back at the end.
    const int savedLevel = Constant::Selected_Level, savedCounter = Constant::EnemyTaskLevelBase;
    // ASSERT inside the lambda leaves the lambda alone; the check for a task further down stops
    // the test if the file did not load.
    SceneManager::RegisterScene(Constant::GameplayScreen, [](Scene&) {
        std::string error;
        auto data = LevelFile::Load(LevelFile::Path(0, 2), 0, error);
        ASSERT_TRUE(data) << error;
        LevelBuilder::Build(*data, TruckCatalogue::Shipped());
    });
    Constant::Selected_Level = 2;
    ASSERT_TRUE(SceneManager::LoadScene(Constant::GameplayScreen));
    engine.Tick(0.02f);
    auto* task = GameObject::FindObjectOfType<LevelBaseTask>();
    ASSERT_NE(task, nullptr);
    // The counter starts at the size of the first wave, which is two opponents here.
    EXPECT_EQ(Constant::EnemyTaskLevelBase, 2);
    task->EnableAllInitialEnemies();
    ASSERT_EQ(task->EnemyObject.size(), 2u);
    for (const auto& e : task->EnemyObject) EXPECT_TRUE(e->activeInHierarchy()) << e->name();

    // The first wave is wrecked: the cut-scene plays and the second wave comes out.
    Constant::EnemyTaskLevelBase = 0;
    // Eight seconds, 400 x 0.02, are enough for the whole cut-scene. The counter is then back at
    // 2: the garage truck and the one in carsWave2.
    for (int i = 0; i < 400; ++i) engine.Tick(0.02f);
    EXPECT_EQ(Constant::EnemyTaskLevelBase, 2);
    ASSERT_EQ(task->CarAnimation.size(), 1u);
    Transform& cut = task->CarAnimation[0]->transform();
    EXPECT_TRUE(cut.GetChild(0)->gameObject().activeInHierarchy());
    EXPECT_FALSE(cut.GetChild(1)->gameObject().activeSelf());
    for (const auto& e : task->carsWave2) EXPECT_TRUE(e->activeInHierarchy()) << e->name();
    EXPECT_FALSE(task->GarageCamera->activeSelf());
    EXPECT_EQ(log.Count("", LogLevel::Error), 0) << log.Dump();
    Constant::Selected_Level = savedLevel;
    Constant::EnemyTaskLevelBase = savedCounter;
}

TEST(LevelBuilder, ATemplateFillsTheRootItIsGiven) {
    Engine engine;
    std::string error;
    auto data = LevelFile::Load(LevelFile::Path(0, 1), 0, error);
    ASSERT_TRUE(data) << error;
    // The prefab shares one constant LevelData, so it can be instantiated repeatedly; the second
    // copy is checked for its own spawn point.
    Prefab prefab = LevelBuilder::Template(std::make_shared<const LevelData>(*data), TruckCatalogue::Shipped());
    GameObject& a = Instantiate(prefab, Vector3(0.f), Quaternion(1.f, 0.f, 0.f, 0.f));
    GameObject& b = Instantiate(prefab, Vector3(0.f), Quaternion(1.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(a.name(), "Level_arena_1");
    EXPECT_NE(a.GetComponent<LevelBaseTask>(), nullptr);
    EXPECT_NE(b.transform().Find("SpawnPoint"), nullptr);
}

TEST(LevelBuilder, ALevelBuiltUnderAMovedParentMovesWhole) {
    Engine engine;
    std::string error;
    auto data = LevelFile::Load(LevelFile::Path(2, 1), 2, error);
    ASSERT_TRUE(data) << error;
    // A shift on two axes with different signs shows up a part placed in world space, or one that
    // has the offset added twice.
    const Vector3 offset{100.f, 0.f, -50.f};
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().position(offset);
    GameObject& level = LevelBuilder::Build(*data, TruckCatalogue::Shipped(), &holder.transform());
    auto near = [](const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 1e-3f; };
    EXPECT_TRUE(near(level.transform().Find("SpawnPoint")->position(), data->spawn->position + offset));
    EXPECT_TRUE(near(level.transform().Find("StartCam0")->position(), data->startCameras[0].position + offset));
    EXPECT_TRUE(near(level.transform().Find("Waypoints")->GetComponent<WaypointContainer>()->Point(1),
                     data->waypoints[1] + offset));
    // The true argument is needed to find opponents that are still inactive.
    auto* rival = GameObject::FindObjectOfType<OpponentDriver>(true);
    ASSERT_NE(rival, nullptr);
    EXPECT_TRUE(near(rival->transform().position(), data->opponents[0].position + offset));
}

TEST(LevelBuilder, MudHoldsATruckBackWhereDryFloorDoesNot) {
    Engine engine;
    // A hand-made level whose one mud patch lies at z = 20. Both trucks face along x from x = -25,
    // one in the lane at z = 20, the other at z = -20, so the surface is what sets them apart.
    LevelData level;
    level.mode = 4;
    level.ground.size = {120.f, 120.f};
    level.mud.push_back({{0.f, 0.f, 20.f}, {60.f, 20.f}});
    level.waves = {1};
    LevelBuilder::Build(level, TruckCatalogue::Shipped());
    const TruckEntry& entry = TruckCatalogue::Shipped().At(0);
    GameObject& muddy = TruckBuilder::Build(entry, "Muddy", "Player", {-25.f, 0.3f, 20.f}, 90.f);
    GameObject& dry = TruckBuilder::Build(entry, "Dry", "Player", {-25.f, 0.3f, -20.f}, 90.f);
    // One second to settle, then two seconds of full throttle for both.
    for (int i = 0; i < 50; ++i) engine.Tick(0.02f);
    for (GameObject* t : {&muddy, &dry}) t->GetComponent<VehicleController>()->gasInput(1.f);
    for (int i = 0; i < 100; ++i) engine.Tick(0.02f);
    const float muddyRun = muddy.transform().position().x + 25.f, dryRun = dry.transform().position().x + 25.f;
    // The dry truck must cover real distance first, or the 80 percent comparison would say little
    // about two trucks that barely move.
    EXPECT_GT(dryRun, 5.f);
    EXPECT_LT(muddyRun, dryRun * 0.8f) << muddyRun << " against " << dryRun;
}

// Names the parts that have a mesh. A set drops repeated names, so two trucks compare by kinds of
// part, not by their number.
std::set<std::string> PartNames(GameObject& truck) {
    std::set<std::string> names;
    truck.ForEachInTree([&](GameObject& g) {
        if (g.GetComponent<MeshFilter>()) names.insert(g.name());
    });
    return names;
}

TEST(TruckBuilder, TrucksOfTwoEntriesDifferInMassLookAndPaint) {
    Engine engine;
    const TruckCatalogue& trucks = TruckCatalogue::Shipped();
    const TruckEntry* pickup = nullptr;
    const TruckEntry* tanker = nullptr;
    // Takes the first entry of each body kind, so the test does not depend on fixed positions in
    // the catalogue.
    for (const TruckEntry& t : trucks.trucks) {
        if (!pickup && t.body == "pickup") pickup = &t;
        if (!tanker && t.body == "tanker") tanker = &t;
    }
    ASSERT_TRUE(pickup && tanker);
    GameObject& a = TruckBuilder::Build(*pickup, "A", "Enemy", {0.f, 0.3f, 0.f}, 0.f);
    GameObject& b = TruckBuilder::Build(*tanker, "B", "Enemy", {10.f, 0.3f, 0.f}, 0.f);
    EXPECT_FLOAT_EQ(a.GetComponent<RigidBody>()->mass(), pickup->mass);
    EXPECT_FLOAT_EQ(b.GetComponent<RigidBody>()->mass(), tanker->mass);
    // Without different masses in the catalogue, the two mass checks above would also pass for a
    // builder that uses one fixed value.
    EXPECT_NE(pickup->mass, tanker->mass);
    EXPECT_EQ(a.tag(), "Enemy");
    EXPECT_FLOAT_EQ(b.GetComponent<VehicleController>()->engineTorque(), tanker->engineTorque);
    EXPECT_FLOAT_EQ(b.GetComponent<VehicleController>()->maxspeed(), tanker->maxspeed);

    const auto partsA = PartNames(a), partsB = PartNames(b);
    EXPECT_TRUE(partsA.count("RollBar"));
    EXPECT_TRUE(partsB.count("Tank"));
    EXPECT_NE(partsA, partsB);
    EXPECT_NE(TruckBuilder::PaintMaterial(a)->color(), TruckBuilder::PaintMaterial(b)->color());
    EXPECT_EQ(TruckBuilder::PaintMaterial(a)->color(), pickup->paint);
    // The cab shares the body's paint: painting repaints the whole truck.
    TruckBuilder::Paint(a, {0.1f, 0.2f, 0.3f, 1.f});
    auto* cab = a.transform().Find("Cab")->GetComponent<MeshRenderer>();
    EXPECT_EQ(cab->sharedMaterial()->color(), Vector4(0.1f, 0.2f, 0.3f, 1.f));
}

TEST(TruckBuilder, EachTruckDentsItsOwnBody) {
    Engine engine;
    const TruckEntry& entry = TruckCatalogue::Shipped().At(0);
    GameObject& a = TruckBuilder::Build(entry, "A", "Enemy", {0.f, 0.3f, 0.f}, 0.f);
    GameObject& b = TruckBuilder::Build(entry, "B", "Enemy", {10.f, 0.3f, 0.f}, 0.f);
    // Meshes are compared by identity: a shared one would show a dent on both trucks.
    auto bodyMesh = [](GameObject& t) { return t.transform().Find("Body")->GetComponent<MeshFilter>()->mesh(); };
    EXPECT_NE(bodyMesh(a), bodyMesh(b));
    // Subdivided, so a dent bends the panel rather than a whole face.
    EXPECT_GT(bodyMesh(a)->vertexCount(), 24 * 4);
}

TEST(TruckBuilder, EveryBodyKindBuildsAndDrives) {
    Engine engine;
    GameObject& floor = GameObject::Create("Floor");
    // One unit thick and centred at -0.5, so the top surface is at y = 0.
    floor.AddComponent<BoxCollider>(Vector3(400.f, 1.f, 400.f)).center({0.f, -0.5f, 0.f});
    std::vector<std::pair<const TruckEntry*, GameObject*>> built;
    // Trucks stand 20 apart from x = -140; the floor ends at x = 200, so the row has room for 17.
    float x = -140.f;
    for (const TruckEntry& t : TruckCatalogue::Shipped().trucks) {
        built.emplace_back(&t, &TruckBuilder::Build(t, t.name, "Player", {x, 0.3f, 0.f}, 0.f));
        x += 20.f;
    }
    for (int i = 0; i < 60; ++i) engine.Tick(0.02f);
    for (auto& [entry, truck] : built) {
        auto* vc = truck->GetComponent<VehicleController>();
        EXPECT_EQ(vc->groundedWheelCount(), 4) << entry->name;
        vc->gasInput(1.f);
    }
    for (int i = 0; i < 100; ++i) engine.Tick(0.02f);
    // A yaw of 0 faces along z, so two seconds of throttle must show as more than 3 units there.
    for (auto& [entry, truck] : built) EXPECT_GT(truck->transform().position().z, 3.f) << entry->name;
}

}  // namespace
