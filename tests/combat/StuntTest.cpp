/*
 * Checks how stunts turn into points, level goals and slow motion. The truck's CarStunts, or a
 * direct call on the HUD, opens a score panel; the panel counts its award up, the points go into
 * the PrefStore, and LevelTaskFreeStyle takes met goals off Constant::LevelObjectives until the
 * HUD reports a win. These steps are spread over seconds, so the tests advance the simulation and
 * look at the state just before and just after a deadline. The stored values and Constant's static
 * fields are shared state that one stage writes and a later one reads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/CarStunts.h"
#include "combat/CombatScene.h"
#include "combat/LevelTaskFreeStyle.h"
#include "combat/StatsPointsAnimHandler.h"
#include "combat/StuntCamHandler.h"
#include "content/GameCommandLine.h"
#include "content/GamePlayScene.h"
#include "levelplay/StuntCameraFollow.h"
#include "platform/app/App.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Text.h"
#include "run/TimeScaleControl.h"

using namespace engine;

namespace {

// Adds a HUD with working score panels to the combat scene. The panel index carries meaning: 0 is
// a flip worth 500, 1 is air time worth 200, 2 is a long jump worth 300 and 3 is destruction,
// whose award is set when it is shown.
struct StuntFixture : combat_scene::Fixture {
    GamePlayHud* hud = nullptr;
    LevelTaskFreeStyle* task = nullptr;

    StuntFixture() {
        Open(Constant::FreeStyleScreen);
        Constant::modeID = 5;
        hud = &Hud();
        GameObject& canvas = hud->gameObject();
        const int award[] = {500, 200, 300, 0};
        for (int i = 0; i < 4; ++i) {
            GameObject& panel = canvas.CreateChild("Panel" + std::to_string(i));
            auto& counter = panel.AddComponent<StatsPointsAnimHandler>();
            counter.TotalPoints = award[i];
            counter.PointsText = panel.CreateChild("Label").AddComponent<Text>();
            if (i == 1) panel.CreateChild("Landed").SetActive(false);
            if (i == 3) hud->DestructionPoint = counter;
            panel.SetActive(false);
            hud->FreeStyleStats.emplace_back(panel);
        }
        hud->AirTimeText = canvas.CreateChild("AirTime").AddComponent<Text>();
        hud->PointsText = canvas.CreateChild("Points").AddComponent<Text>();
    }
    // Configures the task before the tick that follows its creation, so the goals are in place by
    // the time it runs. The seventh value declares how many objectives the goals before it make
    // up.
    void Goals(const LevelData::FreeStyleTask& goals) {
        task = &GameObject::Create("Level").AddComponent<LevelTaskFreeStyle>();
        task->Configure(goals);
        Steps(1);
    }
    static float Points() { return PrefStore::Instance().GetFloat("FreeStylePoints", 0.f); }
    static int Stored(const std::string& key) { return PrefStore::Instance().GetInt(key, 0); }
};

TEST_F(StuntFixture, AirTimeScoresAndALongJumpNeedsASecondAfterTheGrace) {
    struct Case {
        const char* name;
        float height;
        bool longJump;
    } cases[] = {{"short hop", 8.f, false}, {"long jump", 22.f, true}};
    Ground();
    GameObject& truck = Player({0.f, 0.4f, 0.f});
    auto& stunts = *truck.GetComponent<CarStunts>();
    // Both cases run on the same truck and store, so the totals build up: 200 after the hop, then
    // 200 + 200 + 300 = 700.
    float expected = 0.f;
    int jumps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steps(40);
        ASSERT_TRUE(stunts.onGround);
        truck.transform().position({0.f, c.height, 0.f});
        truck.GetComponent<RigidBody>()->velocity(Vector3(0.f));
        Steps(5);
        EXPECT_TRUE(stunts.InAir);
        while (stunts.InAir) Steps(1);
        EXPECT_TRUE(hud->FreeStyleStats[1]->activeSelf());
        expected += 200.f + (c.longJump ? 300.f : 0.f);
        jumps += c.longJump ? 1 : 0;
        // The jump is stored at landing, while the points arrive after the panels have counted up,
        // hence the wait before they are read.
        EXPECT_EQ(Stored(Constant::JumpCount), jumps);
        Seconds(8.f);
        EXPECT_FLOAT_EQ(Points(), expected);
        EXPECT_FALSE(hud->FreeStyleStats[1]->activeSelf()) << "the panel closes after its count-up";
    }
    EXPECT_GT(PrefStore::Instance().GetFloat(Constant::TotalAirTime, 0.f), 1.f);
}

TEST_F(StuntFixture, FlipsAndPointsWinTheLevelInAnyOrderAndAThirdFlipChangesNothing) {
    Goals({true, 1000, true, 2, false, 0, 3, 700});
    EXPECT_EQ(Constant::LevelObjectives, 3);
    EXPECT_EQ(hud->PointsText->text(), "0 / 1000");
    hud->showflipStats();
    Seconds(1.f);
    hud->showflipStats();
    // Both flips are booked by now but their points are still counting, so one objective stays
    // open.
    Seconds(2.5f);
    EXPECT_EQ(Constant::LevelObjectives, 1) << "both flips counted";
    EXPECT_EQ(Stored(Constant::FlipCount), 2);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::None);
    // Two flips bring 2 x 500 = 1000, which meets the goal exactly; reaching it is enough.
    Seconds(5.f);
    EXPECT_FLOAT_EQ(Points(), 1000.f);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Won);
    EXPECT_EQ(Constant::LevelObjectives, 0);
    // Met goals must not be taken off again, or the counter would drop below zero.
    hud->showflipStats();
    Seconds(3.f);
    EXPECT_EQ(Constant::LevelObjectives, 0);
}

TEST_F(StuntFixture, AFlipContactInTheAirCountsAFlipASecondLater) {
    Goals({false, 0, true, 1, false, 0, 1, 0});
    // No ground is created here, so the truck stays airborne until the flip itself ends the
    // flight.
    GameObject& truck = Player({0.f, 20.f, 0.f});
    Steps(3);
    auto& stunts = *truck.GetComponent<CarStunts>();
    ASSERT_TRUE(stunts.InAir);
    stunts.FlipProp = true;
    Steps(1);
    EXPECT_FALSE(stunts.InAir) << "the airborne phase ends with the flip";
    Seconds(0.9f);
    EXPECT_FALSE(hud->FreeStyleStats[0]->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(hud->FreeStyleStats[0]->activeSelf());
    Seconds(2.5f);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Won);
}

// A valid count is one for a points goal plus the number of flips and of long jumps: 1 + 2 = 3
// passes, 1 + 1 declared as 3 does not. An error text comes back exactly when the goals are
// refused.
TEST(FreeStyleGoalsTest, GoalsThatCannotBeMetAreRefused) {
    struct Case {
        const char* name;
        LevelData::FreeStyleTask goals;
        bool ok;
    } cases[] = {
        {"points and two flips", {true, 3000, true, 2, false, 0, 3, 500}, true},
        {"two long jumps", {false, 0, false, 0, true, 2, 2, 500}, true},
        {"flip level without flips", {false, 0, true, 0, false, 0, 1, 0}, false},
        {"count zero", {true, 1000, false, 0, false, 0, 0, 0}, false},
        {"count not matching", {true, 1000, true, 1, false, 0, 3, 0}, false},
        {"points level with no points", {true, 0, false, 0, false, 0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(LevelTaskFreeStyle::Validate(c.goals, error), c.ok) << c.name << ": " << error;
        EXPECT_EQ(error.empty(), c.ok) << c.name;
    }
}

TEST_F(StuntFixture, ATaskBuiltWithAWrongCountCountsItsGoalsInstead) {
    LogCapture log;
    Goals({true, 1000, true, 2, false, 0, 9, 0});
    EXPECT_EQ(Constant::LevelObjectives, 3);
    EXPECT_TRUE(log.Contains("ObjectiveCount"));
}

TEST_F(StuntFixture, APanelLabelCountsUpInTensThenThePanelCloses) {
    GameObject& panel = *hud->FreeStyleStats[3];
    auto& counter = *panel.GetComponent<StatsPointsAnimHandler>();
    // Set before the panel opens, as opening it starts the count. Steps of ten pass 0, 10 and so
    // on to 90; another full step would overshoot 95, so 100 must not show.
    counter.TotalPoints = 95;
    panel.SetActive(true);
    std::set<std::string> seen;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        seen.insert(counter.PointsText->text());
    }
    EXPECT_TRUE(seen.count("0") && seen.count("90"));
    EXPECT_FALSE(seen.count("100"));
    Seconds(4.f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(StuntFixture, DestructionPointsCountUpAndAreAddedFiveSecondsLater) {
    hud->showCarDestructionStats(50);
    EXPECT_TRUE(hud->FreeStyleStats[3]->activeSelf());
    EXPECT_EQ(hud->DestructionPoint->TotalPoints, 50);
    Seconds(4.9f);
    EXPECT_FLOAT_EQ(Points(), 0.f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Points(), 50.f);
}

TEST_F(StuntFixture, AStuntZoneSlowsTheGameForFourSecondsThenEasesBack) {
    GameObject& cam = GameObject::Create("StuntCam");
    cam.SetActive(false);
    hud->stuntAnimCam = {cam};
    GameObject& truck = Player({0.f, 5.f, 0.f});
    GameObject& zone = GameObject::Create("Zone");
    zone.transform().position({50.f, 0.f, 0.f});
    zone.tag("Stunt");
    auto& box = zone.AddComponent<BoxCollider>(Vector3(1.f));
    box.isTrigger(true);
    Steps(1);
    // Calls the trigger handler directly; the zone is 50 units away, so the truck does not enter
    // it through physics as well.
    truck.GetComponent<StuntCamHandler>()->OnTriggerEnter(box);
    EXPECT_FLOAT_EQ(Time::timeScale(), StuntCamHandler::kStuntScale);
    EXPECT_TRUE(cam.activeSelf());
    Seconds(3.9f);
    EXPECT_FLOAT_EQ(Time::timeScale(), StuntCamHandler::kStuntScale);
    Seconds(0.2f);
    // At 4.1 seconds the camera is off and the scale is on its way up; by 5.4 it has to be back at
    // 1.
    EXPECT_FALSE(cam.activeSelf());
    EXPECT_LT(Time::timeScale(), 1.f);
    Seconds(1.3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// The stunt camera films the truck from its side; while no frame is drawn it is not moved
// (only the picture reads it), and it is back beside the truck on the next drawn frame.
using StuntCameraTest = combat_scene::Fixture;

TEST_F(StuntCameraTest, FollowsOnlyInFramesSomebodySees) {
    GameObject& truck = Player({0.f, 1.f, 0.f});
    GameObject& cam = GameObject::Create("StuntCamera");
    auto& follow = cam.AddComponent<StuntCameraFollow>();
    // Reads both positions anew at every call. The half unit of slack allows for the camera's
    // distance differing a little from the plain offset length.
    const auto beside = [&] {
        const Vector3 at = truck.transform().position();
        return glm::distance(cam.transform().position(), at) < glm::length(follow.offset) + 0.5f;
    };
    Steps(1);
    EXPECT_TRUE(beside());
    engine.framesDrawn = false;
    const Vector3 placed = cam.transform().position();
    // Moves the truck about 57 units away, far beyond the slack, so a camera that still followed
    // would show.
    truck.transform().position({40.f, 1.f, 40.f});
    Steps(3);
    EXPECT_EQ(cam.transform().position(), placed);
    engine.framesDrawn = true;
    Steps(1);
    EXPECT_TRUE(beside());
}

}  // namespace

namespace {

// Each shipped free-style level on its real screen, left on the objective dialog for three
// seconds: the truck settling on its wheels at spawn is no flight.
TEST(FreeStyleSpawn, SettlingAtSpawnBeforePlayScoresNothing) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Each level gets an empty in-memory store, kept in the outer block so that it outlives
        // the engine that runs against it.
        PrefStore::Scope store(PrefStore::OpenInMemory());
        {
            Engine engine;
            engine.framesDrawn = false;
            Constant::ResetRunState();
            TimeScaleControl::Reset();
            GamePlayScene::Register();
            SceneManager::RegisterScene(Constant::LoadingScreen, [](Scene&) {});
            GameOptions options;
            options.mode = 5;
            options.level = level;
            // Mode and level must be chosen before the scene loads, since the screen builds the
            // level from them.
            GameCommandLine::Apply(options);
            SceneManager::LoadScene(Constant::FreeStyleScreen);
            for (int frame = 0; frame < 180; ++frame) engine.Tick(App::kFixedFrameSeconds);
            EXPECT_EQ(PrefStore::Instance().GetFloat(Constant::TotalAirTime, 0.f), 0.f);
            EXPECT_EQ(PrefStore::Instance().GetFloat("FreeStylePoints", 0.f), 0.f);
            GameCommandLine::Apply(GameOptions{});
        }
        Constant::ResetRunState();
        TimeScaleControl::Reset();
    }
}

}  // namespace
