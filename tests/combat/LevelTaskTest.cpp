/*
 * Checks how a level ends, either by clearing counted waves of enemies or by a truck reaching a
 * finish volume. The wave tests assemble a small arena by hand, write the shared counter
 * Constant::EnemyTaskLevelBase in place of real kills, and step time to see what the level task
 * releases. The finish tests put trigger boxes across the road and push truck bodies through them.
 * Both open a scene and take its HUD first, then read the result from the HUD's outcome.
 */
#include <gtest/gtest.h>

#include "combat/CombatScene.h"
#include "combat/EnemyDamage.h"
#include "combat/HealthScript.h"
#include "combat/LevelBaseTask.h"
#include "combat/LevelCompleteTrigger.h"
#include "combat/LevelFailTrigger.h"
#include "combat/completionStats.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

struct TaskFixture : combat_scene::Fixture {
    GamePlayHud* hud = nullptr;
    LevelBaseTask* task = nullptr;
    GameObject* wave2 = nullptr;
    GameObject* wave3 = nullptr;
    std::vector<GameObject*> garageTrucks;

    // The length of waves also sets EnemyWaves, so {1, 1, 1} means three waves of one enemy each.
    // The task's fields are filled before the single step at the end, so its first frame already
    // sees the complete level.
    void Arena(std::vector<int> waves, const std::string& scene = Constant::GameplayScreen) {
        Open(scene);
        hud = &Hud();
        hud->gameObject().tag("Menu");
        GameObject& cam = GameObject::Create("MainCamera");
        cam.tag("MainCamera");
        GameObject& level = GameObject::Create("Level");
        task = &level.AddComponent<LevelBaseTask>();
        task->WaveTask = waves;
        task->EnemyWaves = static_cast<int>(waves.size());
        task->GarageCamera = &level.CreateChild("GarageCamera");
        task->GarageCamera->SetActive(false);
        wave2 = &level.CreateChild("carsWave2");
        wave3 = &level.CreateChild("carsWave3");
        wave2->SetActive(false);
        wave3->SetActive(false);
        task->carsWave2 = {wave2};
        task->carsWave3 = {wave3};
        for (int k = 0; k < 2; ++k) {
            GameObject& anim = level.CreateChild("CarAnimation" + std::to_string(k));
            GameObject& truck = anim.CreateChild("GarageTruck");
            truck.tag("Enemy");
            // Starts disabled so that a test can tell when the cut-scene hands the truck over as a
            // live opponent.
            truck.AddComponent<HealthScript>().enabled(false);
            anim.CreateChild("Shutter");
            anim.SetActive(false);
            task->CarAnimation.emplace_back(anim);
            garageTrucks.push_back(&truck);
        }
        Steps(1);
    }
    // Wrecks count this number down, so writing zero stands for the last enemy of the wave being
    // destroyed.
    void ClearWave() { Constant::EnemyTaskLevelBase = 0; }
};

TEST_F(TaskFixture, ThreeWavesReleaseTheirOwnOpponentsAfterTheCutSceneAndTheLastWins) {
    Arena({1, 1, 1});
    EXPECT_EQ(Constant::EnemyTaskLevelBase, 1);
    ClearWave();
    Steps(1);
    EXPECT_EQ(Constant::EnemyTaskLevelBase, 1) << "the next wave's count is set before the cut-scene";
    Seconds(1.1f);
    EXPECT_TRUE(task->GarageCamera->activeSelf());
    EXPECT_TRUE(hud->gameObject().activeInHierarchy()) << "a cut-scene never hides the HUD's object";
    EXPECT_TRUE(hud->isActiveAndEnabled());
    Seconds(6.f);
    EXPECT_TRUE(wave2->activeSelf());
    EXPECT_FALSE(wave3->activeSelf());
    EXPECT_TRUE(garageTrucks[0]->GetComponent<HealthScript>()->enabled());
    EXPECT_FALSE(task->GarageCamera->activeSelf());

    ClearWave();
    // The first change of wave was followed for about 7.1 s (1.1 + 6, plus one step), so 7.2 s
    // covers the whole cut-scene in one go.
    Seconds(7.2f);
    EXPECT_TRUE(wave3->activeSelf()) << "the third wave is released";
    // Releasing the last wave is not yet a win; that wave has to be cleared too.
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::None);
    ClearWave();
    Steps(2);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Won);
}

// A count of zero already reads as a cleared wave, so the level is won with no kill. The same list
// on the death race screen must give no outcome, however empty the wave is.
TEST_F(TaskFixture, AnEmptyFirstWaveWinsAtOnceAndOnlyArenaScreensCheck) {
    Arena({0});
    Steps(1);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Won);

    Arena({0}, Constant::DeathRaceScreen);
    Steps(5);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::None);
}

TEST_F(TaskFixture, AWaveListShorterThanTheWavesEndsTheLevelWithALogLine) {
    Arena({1});
    // Set after Arena, which made it 1. The task now expects three waves but has a count for the
    // first only, and running out of counts has to end in a win.
    task->EnemyWaves = 3;
    ClearWave();
    Steps(2);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Won);
}

TEST_F(TaskFixture, ThePlayersBonusBetweenWavesStopsAtFullHealth) {
    Arena({1, 1, 1});
    GameObject& player = Player({0.f, 5.f, 0.f});
    Steps(2);
    auto& health = *player.GetComponent<HealthScript>();
    // The bonus is worth 10: 40 becomes 50 here, and 90 becomes 100, the full value, after the
    // second wave.
    health.currentHealth = 40.f;
    ClearWave();
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(health.currentHealth, 50.f);
    // Lets the first cut-scene finish before the second wave is cleared.
    Seconds(7.f);
    health.currentHealth = 90.f;
    ClearWave();
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(health.currentHealth, 100.f);
}

// ---- finish volumes ----

struct FinishFixture : combat_scene::Fixture {
    GamePlayHud* hud = nullptr;
    LevelCompleteTrigger* finish = nullptr;
    FinishFixture() {
        Open(Constant::DeathRaceScreen);
        hud = &Hud();
        Ground();
        GameObject& gate = GameObject::Create("LevelCompleteTrigger");
        // The box is 20 wide and 2 deep, so it spans x from -10 to 10 and its near face is at z =
        // 29.
        gate.transform().position({0.f, 0.f, 30.f});
        auto& box = gate.AddComponent<BoxCollider>(Vector3(20.f, 6.f, 2.f));
        box.isTrigger(true);
        finish = &gate.AddComponent<LevelCompleteTrigger>();
        Steps(1);
    }
    // Sets the body's velocity once, so a truck crosses the line without any engine or driver
    // input.
    void Drive(GameObject& truck, float speed) { truck.GetComponent<RigidBody>()->velocity({0.f, 0.f, speed}); }
};

TEST_F(FinishFixture, ThePlayerFirstWinsInSlowMotionAndSkidsThenOpponentsAreIgnored) {
    GameObject& player = Player({0.f, 0.4f, 20.f});
    GameObject& enemy = Opponent({6.f, 0.4f, 10.f});
    Steps(10);
    Drive(player, 15.f);
    // Caps the wait, so a truck that never arrives fails the assertion below instead of hanging
    // the test. From z = 20 at 15 units a second the line is about 0.6 s away.
    int frames = 0;
    while (!Constant::islevelComplete && frames++ < 200) Steps(1);
    ASSERT_TRUE(Constant::islevelComplete);
    EXPECT_FLOAT_EQ(Time::timeScale(), LevelCompleteTrigger::kFinishScale);
    auto& vc = *player.GetComponent<VehicleController>();
    // Cleared by hand so that the full handbrake read later can only come from the finish. The
    // reads at 0.8 s and 1.1 s lie on either side of the 0.9 s delay.
    vc.handbrakeInput(0.f);
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(vc.handbrakeInput(), 0.f) << "the skid starts 0.9 s after the line";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Won);
    EXPECT_FLOAT_EQ(vc.handbrakeInput(), 1.f);
    // Full lock to either side is accepted, hence the absolute value.
    EXPECT_FLOAT_EQ(std::abs(vc.steerInput()), 1.f);
    // At x = 6 the opponent is inside the gate's width and has 19 units to go, so 2 s is enough to
    // cross after the player has won.
    Drive(enemy, 20.f);
    Seconds(2.f);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Won);
}

TEST_F(FinishFixture, AnOpponentFirstAtEitherVolumeLosesTheRace) {
    GameObject& fail = GameObject::Create("LevelFailTrigger");
    // This volume spans x from 35 to 45, clear of the finish gate, so the opponent at x = 40 can
    // only enter this one.
    fail.transform().position({40.f, 0.f, 30.f});
    fail.AddComponent<BoxCollider>(Vector3(10.f, 6.f, 2.f)).isTrigger(true);
    fail.AddComponent<LevelFailTrigger>();
    GameObject& enemy = Opponent({40.f, 0.4f, 20.f});
    Player({-20.f, 0.4f, 0.f});
    Steps(10);
    Drive(enemy, 15.f);
    Seconds(2.f);
    EXPECT_EQ(hud->outcome(), GamePlayHud::Outcome::Lost);
    EXPECT_FALSE(Constant::islevelComplete);
}

TEST_F(FinishFixture, CompletionShowsTheModesProgressOutOfTen) {
    // Three unlocked levels mean two completed ones, which gives "2/10" and a bar filled to 0.2.
    // The value is stored before the step in which the panel reads it.
    PrefStore::Instance().SetInt(Constant::deathraceUnlockedLevels, 3);
    GameObject& panel = GameObject::Create("Completion");
    auto& stats = panel.AddComponent<completionStats>();
    stats.FillBar = panel.CreateChild("Bar").AddComponent<Image>();
    stats.CompletionText = panel.CreateChild("Text").AddComponent<Text>();
    stats.ModePref = 2;
    Steps(1);
    EXPECT_EQ(stats.CompletionText->text(), "2/10");
    EXPECT_FLOAT_EQ(stats.FillBar->fillAmount(), 0.2f);
    // A whole number loses its decimals, while a fraction keeps the digits it needs.
    EXPECT_EQ(completionStats::Shortest(2.f), "2");
    EXPECT_EQ(completionStats::Shortest(2.5f), "2.5");
}

}  // namespace
