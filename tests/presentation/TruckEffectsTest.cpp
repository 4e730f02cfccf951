/*
 * Drives trucks through wrecks, collisions, mud and slides in a combat scene and checks the
 * visible effects by counting pieces, particles and marks. Most cases come in pairs, one that must
 * produce the effect and one that must not, so an effect that is always on fails as surely as one
 * that never starts. Within a test the cases share one scene, so each destroys its truck and runs
 * a step before the next begins.
 */
#include <gtest/gtest.h>

#include "combat/CombatScene.h"
#include "combat/HealthScript.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/FlyingPart.h"
#include "presentation/ImpactSparks.h"
#include "presentation/SkidMarks.h"
#include "presentation/WheelSpray.h"
#include "presentation/WreckBurst.h"

using namespace engine;

namespace {

// Opens the gameplay screen before each test body. Pieces searches the scene afresh on each call,
// so pieces that have been destroyed drop out and no old pointers are kept.
struct TruckEffects : combat_scene::Fixture {
    TruckEffects() { Open(Constant::GameplayScreen); }
    static std::vector<GameObject*> Pieces() {
        std::vector<GameObject*> out;
        for (FlyingPart* p : GameObject::FindObjectsOfType<FlyingPart>()) out.push_back(&p->gameObject());
        return out;
    }
};

// A wreck throws the truck's pieces about once, away from it and back down to the ground,
// and they are gone a few seconds later while the charred shell stays for its time.
TEST_F(TruckEffects, AWreckThrowsItsPiecesOnceAndTheyComeDownAndGo) {
    Hud();
    Ground();
    GameObject& enemy = Opponent({0.f, 0.5f, 0.f});
    Steps(2);
    auto* burst = enemy.GetComponentInChildren<WreckBurst>(true);
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(Pieces().empty()) << "nothing flies before the wreck";
    auto& health = *enemy.GetComponent<HealthScript>();
    health.Damage(150.f, false);
    Seconds(0.4f);
    // A second hit on the wreck, 0.4 s after the first, must not set off another burst.
    health.Damage(10.f, false);
    EXPECT_EQ(burst->bursts(), 1);
    ASSERT_EQ(static_cast<int>(Pieces().size()), burst->panels);
    Seconds(0.6f);
    // This is 1 s after the wreck. The enemy was placed at x = 0, z = 0, so the horizontal length
    // of a position is its distance from the wreck.
    float highest = 0.f, farthest = 0.f;
    for (GameObject* p : Pieces()) {
        const Vector3 at = p->transform().position();
        highest = std::max(highest, at.y);
        farthest = std::max(farthest, glm::length(Vector2(at.x, at.z)));
    }
    EXPECT_GT(highest, 3.f) << "thrown up";
    EXPECT_GT(farthest, 2.5f) << "thrown out";
    // The pieces are looked at again 3.2 s after the wreck, when they must be low, and at 5.2 s,
    // when they must be gone.
    Seconds(2.2f);
    for (GameObject* p : Pieces()) EXPECT_LT(p->transform().position().y, 1.f) << "came down";
    Seconds(2.f);
    EXPECT_TRUE(Pieces().empty()) << "the pieces are gone";
}

// A truck driven hard into a wall throws sparks at the contact; a touch throws none.
TEST_F(TruckEffects, AHardHitThrowsSparksAndATouchDoesNot) {
    Hud();
    Ground();
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().position({0.f, 1.5f, 12.f});
    // The wall is 1 m thick around z = 12, so its near face is at 11.5, 5.5 m from the truck's
    // origin. At 14 m/s that takes about 0.4 s of the 2.4 s watched.
    wall.AddComponent<BoxCollider>(Vector3(20.f, 3.f, 1.f));
    struct Case {
        float speed;
        bool sparks;
    };
    for (const Case c : {Case{1.f, false}, Case{14.f, true}}) {
        SCOPED_TRACE("at " + std::to_string(c.speed) + " m/s");
        GameObject& truck = Player({0.f, 0.6f, 6.f});
        Steps(5);
        truck.GetComponent<RigidBody>()->velocity({0.f, 0.f, c.speed});
        // Fetched for each case, since the previous truck and its particle system have been
        // destroyed.
        const auto* sparks = truck.GetComponent<ImpactSparks>()->sparks();
        ASSERT_NE(sparks, nullptr);
        int most = 0;
        for (int i = 0; i < 120; ++i) {
            engine.Tick(0.02f);
            // Keeps the peak over the run, because sparks that have died by the last tick would
            // otherwise be missed.
            most = std::max(most, sparks->particleCount());
        }
        EXPECT_EQ(most > 0, c.sparks) << most << " sparks";
        Object::Destroy(truck);
        Steps(1);
    }
}

// Wheels on the move throw dust, in mud dark clods; a truck standing still throws nothing.
TEST_F(TruckEffects, MovingWheelsThrowDustOrMudAndStandingStillNothing) {
    Hud();
    struct Case {
        bool mud;
        float speed;
        bool spray;
    };
    for (const Case c : {Case{false, 0.f, false}, Case{false, 16.f, true}, Case{true, 16.f, true}}) {
        SCOPED_TRACE(std::string(c.mud ? "mud" : "dirt") + " at " + std::to_string(c.speed) + " m/s");
        // The ground is rebuilt for each case, so the mud material cannot carry over to another.
        GameObject& ground = Ground();
        if (c.mud) ground.GetComponent<BoxCollider>()->material(PhysicMaterial::Mud());
        GameObject& truck = Player({0.f, 0.6f, 0.f});
        Steps(20);
        int most = 0;
        Vector4 color(0.f);
        for (int i = 0; i < 40; ++i) {
            auto* body = truck.GetComponent<RigidBody>();
            // Set again on each tick to hold the speed against drag and grip. The vertical part is
            // kept, so gravity and suspension still act.
            body->velocity({0.f, body->velocity().y, c.speed});
            engine.Tick(0.02f);
            for (int w = 0; w < 4; ++w) {
                const ParticleSystem* ps = truck.GetComponent<WheelSpray>()->emitter(w);
                // Takes the colour from whichever wheel has shown the most specks so far; a wheel
                // without an emitter is skipped.
                if (ps && ps->particleCount() > most) {
                    most = ps->particleCount();
                    color = ps->startColor;
                }
            }
        }
        EXPECT_EQ(most > 0, c.spray) << most << " specks";
        if (c.spray) {
            // Works both ways: red must be below 0.4 in mud and must not be on dirt.
            EXPECT_EQ(color.x < 0.4f, c.mud) << "dark clods in mud, light dust elsewhere";
        }
        Object::Destroy(truck);
        Object::Destroy(ground);
        Steps(1);
    }
}

// A truck sliding sideways leaves marks on the ground; one rolling straight leaves none.
TEST_F(TruckEffects, ASlideLeavesSkidMarksAndRollingStraightDoesNot) {
    Hud();
    Ground();
    struct Case {
        Vector3 velocity;
        bool marks;
    };
    // The slide is the slower case, about 10.8 m/s against 12, so the marks come from the sideways
    // motion and not from speed.
    for (const Case c : {Case{{0.f, 0.f, 12.f}, false}, Case{{9.f, 0.f, 6.f}, true}}) {
        SCOPED_TRACE(c.marks ? "sliding" : "rolling");
        GameObject& truck = Player({0.f, 0.6f, 0.f});
        Steps(20);
        for (int i = 0; i < 30; ++i) {
            auto* body = truck.GetComponent<RigidBody>();
            // Without setting this on each tick, tyre grip would soon turn the slide into a roll.
            body->velocity({c.velocity.x, body->velocity().y, c.velocity.z});
            engine.Tick(0.02f);
        }
        EXPECT_EQ(truck.GetComponent<SkidMarks>()->laid() > 0, c.marks);
        Object::Destroy(truck);
        Steps(1);
    }
}

}  // namespace
