/*
 * Follows a truck's health from the first hit to the wreck, its removal or the player's revival.
 * Most tests call Damage directly and then step the engine, because the explosion and the removal
 * of a wreck come later in time. The later ones start from a contact instead, fed by hand into
 * TruckContactStep or produced by a real collision, and check how much each side loses. Hits,
 * tasks, shield and mode live in statics or the HUD, so the tests read the effects there as well
 * as on the trucks.
 */
#include <gtest/gtest.h>

#include "combat/CombatScene.h"
#include "combat/EnemyDamage.h"
#include "combat/HealthScript.h"
#include "combat/OpponentDriver.h"
#include "combat/TruckContactStep.h"
#include "combat/WreckSequence.h"
#include "platform/core/LogCapture.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

struct HealthFixture : combat_scene::Fixture {
    // The arena is opened first because the HUD hears of the player's damage there and not on the
    // stunt screen.
    HealthFixture() { Open(Constant::GameplayScreen); }
    static HealthScript& Health(GameObject& truck) { return *truck.GetComponent<HealthScript>(); }
    // Counts children by the name that Hud's explosion template gives them, so a test must have
    // called Hud for this to find any.
    static int Explosions(GameObject& truck) {
        int n = 0;
        for (auto& c : truck.children()) n += c->name() == "Explosion" ? 1 : 0;
        return n;
    }
};

TEST_F(HealthFixture, AnOpponentWreckCountsOnceExplodesOnceAndIsRemoved) {
    GamePlayHud& hud = Hud();
    Ground();
    GameObject& enemy = Opponent({0.f, 0.5f, 0.f});
    // Turns false once the object is gone. The plain references enemy and health must not be used
    // after that point.
    Handle<GameObject> alive(enemy);
    Constant::EnemyTaskLevelBase = 2;
    Steps(2);
    HealthScript& health = Health(enemy);
    health.Damage(150.f, false);
    EXPECT_EQ(Constant::EnemyTaskLevelBase, 1);
    EXPECT_FALSE(health.enabled());
    EXPECT_FALSE(enemy.GetComponent<VehicleController>()->enabled());
    EXPECT_FALSE(enemy.GetComponent<EnemyDamage>()->enabled());
    EXPECT_FALSE(health.HealthBar->activeSelf());
    // Later hits on the wreck: no second count, no second explosion, no hit reward.
    health.Damage(10.f, false);
    health.Damage(10.f, true);
    EXPECT_EQ(Constant::EnemyTaskLevelBase, 1);
    // The swap to the wrecked body and the explosion are not immediate; both have to be done
    // within this time.
    Seconds(0.4f);
    EXPECT_TRUE(health.destroyedObjects->activeSelf());
    EXPECT_EQ(Explosions(enemy), 1);
    Seconds(3.f);
    EXPECT_FALSE(alive) << "the wreck is removed 3 s after the explosion";
    EXPECT_EQ(hud.hits_Nmbr, 1) << "only the killing hit pays";
}

TEST_F(HealthFixture, AShieldSpendsItselfOnTheFirstHitOfAnyOpponent) {
    Hud();
    Ground();
    GameObject& player = Player({-20.f, 0.5f, 0.f});
    GameObject& first = Opponent({0.f, 0.5f, 0.f});
    GameObject& second = Opponent({20.f, 0.5f, 0.f});
    Constant::EnemyTaskLevelBase = 5;
    Steps(2);
    Constant::isShielded = true;
    Health(player).ShieldParticle->SetActive(true);
    // 0.1 out of 100 could not wreck a truck, so the wreck comes from the shield. The same hit on
    // the second opponent leaves it running because the shield is spent.
    Health(first).Damage(0.1f, true);
    EXPECT_FLOAT_EQ(Health(first).currentHealth, 0.f) << "-2 at once, set to 0 by the wreck swap";
    EXPECT_TRUE(Health(first).wrecked());
    EXPECT_FALSE(Constant::isShielded);
    EXPECT_FALSE(Health(player).ShieldParticle->activeSelf());
    Health(second).Damage(0.1f, true);
    EXPECT_FALSE(Health(second).wrecked());
}

TEST_F(HealthFixture, SmokeLightsAtHalfForOpponentsAndFortyPercentForThePlayer) {
    Hud();
    Ground();
    GameObject& player = Player({-20.f, 0.5f, 0.f});
    GameObject& enemy = Opponent({0.f, 0.5f, 0.f});
    Steps(2);
    // 49 leaves 51 and no smoke; one more leaves exactly 50, which already counts as half. For the
    // player 41 is still clear and 40 smokes.
    Health(enemy).Damage(49.f, true);
    EXPECT_FALSE(Health(enemy).SmokeParticle->activeSelf());
    Health(enemy).Damage(1.f, true);
    EXPECT_TRUE(Health(enemy).SmokeParticle->activeSelf());
    Health(player).Damage(59.f, true);
    EXPECT_FALSE(Health(player).SmokeParticle->activeSelf());
    Health(player).Damage(1.f, true);
    EXPECT_TRUE(Health(player).SmokeParticle->activeSelf());
}

TEST_F(HealthFixture, ThePlayersWreckAsksForTheFailureOnceAndExplodesOnce) {
    GamePlayHud& hud = Hud();
    Ground();
    GameObject& player = Player({0.f, 0.5f, 0.f});
    Steps(2);
    HealthScript& health = Health(player);
    health.Damage(30.f, true);
    EXPECT_FLOAT_EQ(hud.HealthBar->fillAmount(), 0.7f);
    // 70 minus 80 wrecks the truck; the hit after it lands on a wreck and must not ask for a
    // second failure or explosion.
    health.Damage(80.f, true);
    health.Damage(5.f, true);
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::Lost);
    Seconds(4.f);
    EXPECT_EQ(Explosions(player), 1);
    EXPECT_TRUE(health.destroyedObjects->activeSelf());
    EXPECT_TRUE(player.activeSelf()) << "the player's wreck stays in a gameplay screen";

    // Revived: half health, upright and lifted; a second wreck explodes again.
    player.transform().SetPositionAndRotation({4.f, 1.f, 2.f}, math::Euler(0.f, 0.f, 170.f));
    // Half of 100 is 50, and the truck goes from y 1 to y 4, turned upright from its roll of 170
    // degrees.
    health.reSpawnPlayerCar();
    EXPECT_FLOAT_EQ(health.currentHealth, 50.f);
    EXPECT_FLOAT_EQ(hud.HealthBar->fillAmount(), 0.5f);
    EXPECT_NEAR(player.transform().position().y, 4.f, 1e-4f);
    EXPECT_NEAR(player.transform().up().y, 1.f, 1e-4f);
    EXPECT_FALSE(health.destroyedObjects->activeSelf());
    EXPECT_TRUE(health.NotDestroyedObjects == nullptr || health.NotDestroyedObjects->activeSelf());
    // 60 is more than the 50 restored, so this wrecks it again. The first explosion is still a
    // child of the truck, hence a count of 2.
    health.Damage(60.f, true);
    Seconds(4.f);
    EXPECT_EQ(Explosions(player), 2);
}

TEST_F(HealthFixture, OutsideTheArenaPropsStillWreckButTheHudIsNotTold) {
    Open(Constant::StuntRaceScreen);
    GamePlayHud& hud = Hud();
    Ground();
    GameObject& player = Player({0.f, 0.5f, 0.f});
    Steps(2);
    // Filled by hand so that a write from Damage would show as a change.
    hud.HealthBar->fillAmount(1.f);
    Health(player).Damage(120.f, true);
    EXPECT_FLOAT_EQ(hud.HealthBar->fillAmount(), 1.f);
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::None);
    EXPECT_TRUE(Health(player).wrecked());
}

TEST_F(HealthFixture, HealingIsCappedAtTheStartingHealth) {
    Hud();
    Ground();
    GameObject& player = Player({0.f, 0.5f, 0.f});
    Steps(2);
    HealthScript& h = Health(player);
    struct Case {
        // The gain fits 30 percent of the current health: 50 becomes 65, 80 would become 104 and
        // is cut to 100, and 0 stays 0, so healing does not bring back a wreck.
        float before, after;
    } cases[] = {{80.f, 100.f}, {50.f, 65.f}, {0.f, 0.f}};
    for (const Case& c : cases) {
        h.currentHealth = c.before;
        h.UpdateHealth();
        EXPECT_FLOAT_EQ(h.currentHealth, c.after) << c.before;
    }
    h.currentHealth = 90.f;
    h.AddHealthShare(0.25f);
    EXPECT_FLOAT_EQ(h.currentHealth, 100.f);
}

TEST_F(HealthFixture, AStartingHealthOfZeroIsRefused) {
    // Created before the step, since the message is logged while the truck starts up.
    LogCapture log;
    GameObject& truck = GameObject::Create("Odd");
    truck.tag("Enemy");
    auto& h = truck.AddComponent<HealthScript>();
    // Set before the first step, which is where the value is checked and replaced by 100.
    h.startingHealth = 0.f;
    Steps(1);
    EXPECT_FLOAT_EQ(h.startingHealth, 100.f);
    EXPECT_FLOAT_EQ(h.fraction(), 1.f);
    EXPECT_TRUE(log.Contains("starting health"));
}

TEST_F(HealthFixture, OnALowMemoryDeviceAWreckGoesAtOnceWithoutExplosion) {
    // Replaces the fixture's 4096 before the truck is built. The wreck is then gone after one step
    // instead of lingering for 3 s.
    Device::systemMemoryOverride(1024);
    Hud();
    Ground();
    Handle<GameObject> enemy(Opponent({0.f, 0.5f, 0.f}));
    Steps(2);
    Health(*enemy).Damage(200.f, true);
    Steps(1);
    EXPECT_FALSE(enemy);
}

// The player's contact step: who takes what, by the player's speed.
TEST_F(HealthFixture, TheDamageRuleFollowsThePlayersSpeed) {
    Hud();
    GameObject& player = Player({0.f, 5.f, 0.f});
    GameObject& enemy = Opponent({10.f, 5.f, 0.f});
    Steps(1);
    struct Case {
        const char* name;
        int mode;
        Vector3 own, theirs;
        // 4.9 / 3.6 is 4.9 km/h in m/s, about 1.36. At 2 m/s the player loses 2 and the opponent
        // 4: the amounts follow the player's own speed, not the opponent's 9 or the contact's 20.
        float enemyLoses, playerLoses;
    } cases[] = {
        {"slow player, moving opponent", 0, {4.9f / 3.6f, 0.f, 0.f}, {2.f, 0.f, 0.f}, 5.f, 10.f},
        {"player at 2 m/s", 0, {2.f, 0.f, 0.f}, {9.f, 0.f, 0.f}, 4.f, 2.f},
        {"death race deals nothing", 2, {8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Constant::modeID = c.mode;
        for (GameObject* t : {&player, &enemy}) t->GetComponent<HealthScript>()->currentHealth = 100.f;
        player.GetComponent<RigidBody>()->velocity(c.own);
        enemy.GetComponent<RigidBody>()->velocity(c.theirs);
        auto& step = *player.GetComponent<TruckContactStep>();
        // No time passes between cases, so the flag is cleared by hand; otherwise the
        // one-contact-a-second rule would swallow the later ones.
        step.isCollisionEnter = false;
        step.HandleContact(*player.GetComponent<VehicleController>(),
                           Contact(&enemy, {20.f, 0.f, 0.f}, player.transform().position()));
        EXPECT_NEAR(100.f - Health(enemy).currentHealth, c.enemyLoses, 1e-3f);
        EXPECT_NEAR(100.f - Health(player).currentHealth, c.playerLoses, 1e-3f);
    }
}

TEST_F(HealthFixture, OneContactASecondIsHandled) {
    Hud();
    Ground();
    GameObject& player = Player({0.f, 0.5f, 0.f});
    GameObject& enemy = Opponent({10.f, 0.5f, 0.f});
    Steps(2);
    auto& step = *player.GetComponent<TruckContactStep>();
    auto& vc = *player.GetComponent<VehicleController>();
    const auto hit = [&] {
        // Set anew before each hit, because the damage depends on the player's speed and the truck
        // slows down in between.
        player.GetComponent<RigidBody>()->velocity({3.f, 0.f, 0.f});
        step.HandleContact(vc, Contact(&enemy, {10.f, 0.f, 0.f}, player.transform().position()));
    };
    hit();
    const float afterFirst = Health(enemy).currentHealth;
    EXPECT_LT(afterFirst, 100.f);
    Seconds(0.5f);
    hit();
    EXPECT_FLOAT_EQ(Health(enemy).currentHealth, afterFirst);
    // Now 1.02 s after the first hit but 0.52 s after the ignored one, so an ignored contact must
    // not start the wait again.
    Seconds(0.52f);
    hit();
    EXPECT_LT(Health(enemy).currentHealth, afterFirst);
}

// Real trucks on real physics: ramming an opponent hurts both, the opponent twice as much.
TEST_F(HealthFixture, RammingAnOpponentHurtsItTwiceAsMuchAsThePlayer) {
    Hud();
    Ground();
    GameObject& player = Player({0.f, 0.4f, -14.f});
    GameObject& enemy = Opponent({0.f, 0.4f, 0.f}, 90.f, 1000.f);
    // Set before the first step, so that the current health starts from it too; the loop below
    // compares with exactly 1000.
    player.GetComponent<HealthScript>()->startingHealth = 1000.f;
    Steps(30);
    player.GetComponent<RigidBody>()->velocity({0.f, 0.f, 12.f});
    // Stops at the first step in which the opponent loses health, so later contacts do not blur
    // the ratio. The limit of 150 steps is 3 s, against little more than 1 s for 14 m at 12 m/s.
    for (int i = 0; i < 150 && Health(enemy).currentHealth == 1000.f; ++i) Steps(1);
    const float enemyLost = 1000.f - Health(enemy).currentHealth;
    const float playerLost = 1000.f - Health(player).currentHealth;
    ASSERT_GT(enemyLost, 0.f);
    // Allows 5 percent of the opponent's loss: if it lost 20, the player's share must lie between
    // 9.5 and 10.5.
    EXPECT_NEAR(enemyLost, 2.f * playerLost, 0.05f * enemyLost);
}

}  // namespace
