/*
 * Builds props from LevelData::Prop records and checks what they do to the trucks that touch them:
 * damage, score, boost, fire, pickups and pulling. Many tests call the prop's collision or trigger
 * handlers directly, so the moment of contact is exact; the boost pad, whirlpool and pit are left
 * to physics. Effects with a delay are sampled around the time they should change. Results are
 * read from the truck's HealthScript, the HUD, the prop objects and static state such as
 * Constant::isShielded.
 */
#include <gtest/gtest.h>

#include "combat/BoostEffect.h"
#include "combat/CombatScene.h"
#include "combat/HealthScript.h"
#include "combat/LevelBaseTask.h"
#include "combat/OpponentDriver.h"
#include "combat/PitTrap.h"
#include "combat/ProbesDamage.h"
#include "combat/RepairVehicle.h"
#include "combat/ResetManager.h"
#include "combat/VortexPull.h"
#include "combat/chasePlayer.h"
#include "combat/fireRing.h"
#include "content/LevelPropBuilder.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

struct PropFixture : combat_scene::Fixture {
    PropFixture() { Open(Constant::GameplayScreen); }
    // Every prop built here carries a damage of 5, so one hit takes a truck from 100 to 95.
    static GameObject& Prop(const std::string& kind, const Vector3& at, bool trigger = false) {
        LevelData::Prop p;
        p.kind = kind;
        p.position = at;
        p.isTrigger = trigger;
        p.damage = 5.f;
        return LevelPropBuilder::Build(p, nullptr);
    }
    static float Health(GameObject& t) { return t.GetComponent<HealthScript>()->currentHealth; }
};

TEST_F(PropFixture, ADrumHurtsThePlayerOnceInTwoSecondsAndOpponentsEveryTime) {
    Hud();
    GameObject& player = Player({0.f, 5.f, -10.f});
    GameObject& enemy = Opponent({10.f, 5.f, -10.f});
    GameObject& drum = Prop("drum", {0.f, 0.f, 0.f});
    Steps(1);
    auto& probe = *drum.GetComponent<ProbesDamage>();
    // Two hits in the same frame cost the player 5 and not 10, because the first one closes the
    // gate for two seconds.
    probe.OnCollisionEnter(Contact(&player, {3.f, 0.f, 0.f}, Vector3(0.f)));
    probe.OnCollisionEnter(Contact(&player, {3.f, 0.f, 0.f}, Vector3(0.f)));
    EXPECT_FLOAT_EQ(Health(player), 95.f);
    // The gate just closed by the player does not protect opponents: both hits count, and 100
    // falls to 90.
    probe.OnCollisionEnter(Contact(&enemy, {3.f, 0.f, 0.f}, Vector3(0.f)));
    probe.OnCollisionEnter(Contact(&enemy, {3.f, 0.f, 0.f}, Vector3(0.f)));
    EXPECT_FLOAT_EQ(Health(enemy), 90.f);
    EXPECT_TRUE(drum.transform().Find("Explosion")->gameObject().activeSelf());
    Seconds(2.1f);
    probe.OnCollisionEnter(Contact(&player, {3.f, 0.f, 0.f}, Vector3(0.f)));
    EXPECT_FLOAT_EQ(Health(player), 90.f);
    // Now 3.1 s after the first hit. The later hit did not restart the countdown to the drum's
    // removal.
    Seconds(1.f);
    EXPECT_FALSE(drum.activeSelf()) << "a drum is gone 3 s after its first hit";
}

TEST_F(PropFixture, ATriggerDrumExplodesAndHurtsEvenWhileItsContactGateIsClosed) {
    Hud();
    GameObject& player = Player({0.f, 5.f, -10.f});
    GameObject& drum = Prop("drum", {0.f, 0.f, 0.f}, true);
    Steps(1);
    auto& probe = *drum.GetComponent<ProbesDamage>();
    probe.OnCollisionEnter(Contact(&player, {3.f, 0.f, 0.f}, Vector3(0.f)));
    // Confirms that the gate is closed, so the second loss of 5 below can only come through the
    // trigger path.
    ASSERT_TRUE(probe.isCollision());
    probe.OnTriggerEnter(*player.GetComponent<Collider>());
    EXPECT_FLOAT_EQ(Health(player), 90.f);
}

TEST_F(PropFixture, InFreeStyleAPropScoresTenOnceAndHurtsNobody) {
    // Set before Hud(), after which the free style flag is expected to be on.
    Constant::modeID = 5;
    GamePlayHud& hud = Hud();
    ASSERT_TRUE(Constant::isFreeStyleMode);
    GameObject& player = Player({0.f, 5.f, -10.f});
    GameObject& box = Prop("woodbox", {0.f, 0.f, 0.f}, true);
    Steps(1);
    auto& probe = *box.GetComponent<ProbesDamage>();
    probe.OnTriggerEnter(*player.GetComponent<Collider>());
    probe.OnTriggerEnter(*player.GetComponent<Collider>());
    probe.OnCollisionEnter(Contact(&player, {3.f, 0.f, 0.f}, Vector3(0.f)));
    EXPECT_FLOAT_EQ(Health(player), 100.f);
    // The points reach the store with a delay. A total of 10, and not 20 or 30, shows that only
    // the first of the three touches scored.
    Seconds(6.5f);
    EXPECT_FLOAT_EQ(PrefStore::Instance().GetFloat("FreeStylePoints", 0.f), 10.f);
    (void)hud;
}

TEST_F(PropFixture, ABoxBreaksAfterAFifthOfASecondAndItsPiecesGoAfterSeven) {
    Hud();
    GameObject& enemy = Opponent({10.f, 5.f, -10.f});
    GameObject& box = Prop("woodbox", {0.f, 0.f, 0.f});
    Steps(1);
    // The builder puts the broken pieces first and the whole box second. The test finds them by
    // position, so changing that order breaks it.
    GameObject& pieces = box.transform().GetChild(0)->gameObject();
    GameObject& whole = box.transform().GetChild(1)->gameObject();
    box.GetComponent<ProbesDamage>()->OnCollisionEnter(Contact(&enemy, {3.f, 0.f, 0.f}, Vector3(0.f)));
    Seconds(0.1f);
    EXPECT_FALSE(pieces.activeSelf());
    // Brings the time to 0.24 s, just past the 0.2 s at which the whole box is swapped for its
    // pieces.
    Seconds(0.14f);
    EXPECT_TRUE(pieces.activeSelf());
    EXPECT_FALSE(whole.activeSelf());
    EXPECT_FALSE(box.GetComponent<BoxCollider>()->enabled());
    // At about 7.14 s the pieces are gone, but the prop's root object stays active, unlike a
    // drum's.
    Seconds(6.9f);
    EXPECT_FALSE(pieces.activeSelf());
    EXPECT_TRUE(box.activeSelf());
}

TEST_F(PropFixture, ABoostPadPushesTheTruckForAFifthOfASecondOnce) {
    GamePlayHud& hud = Hud();
    hud.boostEffectImage = &GameObject::Create("BoostImage");
    hud.boostEffectImage->SetActive(false);
    Ground();
    GameObject& player = Player({0.f, 0.4f, -6.f});
    GameObject& pad = Prop("boost", {0.f, 0.f, 0.f});
    // Lets the truck settle on its wheels before it is given a speed towards the pad.
    Steps(20);
    auto& body = *player.GetComponent<RigidBody>();
    body.velocity({0.f, 0.f, 6.f});
    auto& push = *player.GetComponent<ConstantForce>();
    int frames = 0;
    while (!push.enabled() && frames++ < 100) Steps(1);
    ASSERT_TRUE(push.enabled());
    EXPECT_TRUE(hud.boostEffectImage->activeSelf());
    // Taken as the push begins. The force has to add more than 1 to the speed, beyond whatever the
    // rolling truck loses meanwhile.
    const float before = body.velocity().z;
    Seconds(0.22f);
    EXPECT_FALSE(push.enabled());
    EXPECT_FALSE(pad.activeSelf());
    EXPECT_GT(body.velocity().z, before + 1.f);
    // The picture outlasts the push: it is checked about 1.5 s after the start, while the force
    // ended after 0.2 s.
    Seconds(1.3f);
    EXPECT_FALSE(hud.boostEffectImage->activeSelf());
}

TEST_F(PropFixture, AFireRingBurnsHarderForThreeSecondsThenSmokes) {
    Hud();
    GameObject& player = Player({0.f, 5.f, -10.f});
    GameObject& ring = Prop("firering", {0.f, 0.f, 0.f});
    Steps(1);
    auto& health = *player.GetComponent<HealthScript>();
    // The effect runs in stages of about three seconds. The checks at 3.4, 6.4 and 9.5 s fall just
    // after the changes to stronger fire, to smoke and to nothing.
    ring.GetComponent<fireRing>()->OnTriggerEnter(*player.GetComponent<Collider>());
    auto* fire = health.FireParticle->GetComponent<ParticleSystem>();
    EXPECT_TRUE(health.FireParticle->activeSelf());
    EXPECT_FLOAT_EQ(fire->emissionRate, 50.f);
    // Frame steps round each real-time wait up to a whole frame.
    Seconds(3.4f);
    EXPECT_FLOAT_EQ(fire->emissionRate, 550.f);
    Seconds(3.f);
    EXPECT_FALSE(health.FireParticle->activeSelf());
    EXPECT_TRUE(health.FireSmoke->activeSelf());
    Seconds(3.1f);
    EXPECT_FALSE(health.FireSmoke->activeSelf());
    EXPECT_FLOAT_EQ(health.currentHealth, 100.f) << "fire is only a look";
}

TEST_F(PropFixture, PickupsShieldRepairHealAndMarkTheCheckpoint) {
    Hud();
    GameObject& player = Player({0.f, 5.f, -10.f});
    GameObject& shield = Prop("shield", {0.f, 0.f, 0.f});
    GameObject& repair = Prop("repair", {5.f, 0.f, 0.f});
    GameObject& heal = Prop("health", {10.f, 0.f, 0.f});
    GameObject& checkpoint = Prop("checkpoint", {15.f, 0.f, 0.f});
    Steps(1);
    Collider& truck = *player.GetComponent<Collider>();
    // Passes the truck to every component of each prop, so the test does not depend on which of
    // them does the work.
    for (GameObject* p : {&shield, &repair, &heal, &checkpoint})
        for (Component* c : p->GetComponents<Component>()) c->OnTriggerEnter(truck);
    auto& health = *player.GetComponent<HealthScript>();
    EXPECT_TRUE(Constant::isShielded);
    EXPECT_TRUE(health.ShieldParticle->activeSelf());
    EXPECT_FALSE(shield.activeSelf());
    EXPECT_TRUE(player.GetComponent<VehicleController>()->repairNow());
    EXPECT_FALSE(repair.activeSelf());
    EXPECT_FLOAT_EQ(health.currentHealth, 100.f) << "healing never passes full health";
    EXPECT_EQ(ResetManager::instance.get(), checkpoint.GetComponent<ResetManager>());
    // The static instance must turn empty along with its object, so that nobody is sent back to a
    // checkpoint that no longer exists.
    Object::Destroy(checkpoint);
    Steps(1);
    EXPECT_FALSE(ResetManager::instance) << "a removed checkpoint counts as none";
}

TEST_F(PropFixture, TheWhirlpoolPullsTrucksInAndItsPitWrecksThem) {
    GamePlayHud& hud = Hud();
    Ground();
    GameObject& level = GameObject::Create("Level");
    GameObject& vortex = level.CreateChild("Vortex");
    // Only the collider is added here. The VortexPull looked up further down has to be attached by
    // the level's setup, with its radius of 30 taken from this cylinder.
    vortex.AddComponent<CylinderCollider>(30.f, 6.f).isTrigger(true);
    GameObject& pit = level.CreateChild("Pit");
    pit.transform().localPosition({0.f, 2.f, 60.f});  // no hole here: the volume stands on the floor
    pit.AddComponent<BoxCollider>(Vector3(6.f, 4.f, 6.f)).isTrigger(true);
    level.AddComponent<LevelBaseTask>();
    GameObject& enemy = Opponent({20.f, 0.4f, 0.f}, -90.f);  // facing the centre
    Steps(1);
    // Written after the first step, in which the level task sets its own count. Starting from 3
    // lets one wreck show as 2 without clearing the wave.
    Constant::EnemyTaskLevelBase = 3;
    Steps(50);
    EXPECT_NEAR(enemy.transform().position().x, 20.f, 0.2f) << "still while the objective is read";
    // Closing the objective panel is what lets the pull begin; the 50 steps before it must leave
    // the truck at x = 20.
    hud.isCloseObjective = true;
    Steps(150);
    ASSERT_NE(vortex.GetComponent<VortexPull>(), nullptr);
    EXPECT_FLOAT_EQ(vortex.GetComponent<VortexPull>()->radius, 30.f);
    EXPECT_LT(glm::length(Vector3(enemy.transform().position().x, 0.f, enemy.transform().position().z)), 19.f);

    // A handle, so the test can ask whether the truck still exists after the wreck has been
    // removed.
    Handle<GameObject> falling(Opponent({0.f, 3.f, 60.f}));
    Steps(30);
    EXPECT_EQ(Constant::EnemyTaskLevelBase, 2) << "a truck in the pit is wrecked and counted";
    Seconds(4.f);
    EXPECT_FALSE(falling);
}

TEST_F(PropFixture, AChaseVolumeTurnsATruckTowardsItsTargetAndMovesItAStep) {
    GameObject& truck = GameObject::Create("Lorry");
    truck.tag("Truck");
    auto& box = truck.AddComponent<BoxCollider>(Vector3(2.f));
    LevelData::Prop p;
    p.kind = "chase";
    p.target = {0.f, 0.f, 50.f};
    GameObject& volume = LevelPropBuilder::Build(p, nullptr);
    Steps(1);
    // Faces the truck along +X, so its forward z is 0 before the call and the 1 expected
    // afterwards comes from the turn towards the target.
    truck.transform().eulerAngles({0.f, 90.f, 0.f});
    volume.GetComponent<chasePlayer>()->OnTriggerEnter(box);
    EXPECT_NEAR(truck.transform().forward().z, 1.f, 1e-3f);
    // No step follows the call, so the handler itself moves the truck: 4 units a second over one
    // frame of 0.02 s is 0.08.
    EXPECT_NEAR(truck.transform().position().z, 4.f * 0.02f, 1e-3f);
}

}  // namespace
