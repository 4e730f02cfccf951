/*
 * Builds the world around a combat test and takes it down again. Construction swaps in an
 * in-memory preference store and an analytics recorder, starts an engine and resets the run's
 * static state; destruction resets that state and puts the earlier store back. A test then opens a
 * screen if it needs one, creates the HUD, ground and trucks, and moves time on with the step
 * helpers. Open replaces the loader, so it has to come before the player's truck is made.
 */
#pragma once

// A small arena for the combat tests: real Bullet trucks from the catalogue's builder,
// equipped for combat, a real HUD, and the loader's player handle pointed at the truck.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/TruckBuilder.h"
#include "content/TruckCombat.h"
#include "data/TruckCatalogue.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Device.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"
#include "services/QualityHandler.h"

namespace combat_scene {

using namespace engine;

struct Fixture : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse, so the store and the recorder
    // are in place before the engine starts, and the recorder outlives it.
    std::unique_ptr<PrefStore> previousStore = PrefStore::Install(PrefStore::OpenInMemory());
    std::unique_ptr<AnalyticsSink::Scope> analytics =
        std::make_unique<AnalyticsSink::Scope>(std::make_unique<AnalyticsRecorder>());
    Engine engine;
    Handle<LevelLoader> loader;
    TruckEntry entry;

    Fixture() {
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        QualityHandler::isLowEndDevice = false;
        Device::systemMemoryOverride(4096);
        // A loader that places nothing: the tests hand it their own truck.
        GameObject& holder = GameObject::Create("LevelLoader");
        // Switched off before the component goes on, so the loader is never added to an active
        // object.
        holder.SetActive(false);
        loader = holder.AddComponent<LevelLoader>();
        RunStage::current = loader;
    }
    ~Fixture() override {
        // These are statics that outlive the fixture; left as they are, one test's mode or shield
        // would leak into the next.
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        Device::systemMemoryOverride(0);
        RunStage::current = nullptr;
        PrefStore::Install(std::move(previousStore));
    }

    // Makes `name` the running screen ("GamePlay" is the arena).
    void Open(const std::string& name) {
        engine.RegisterScene(name, [](Scene&) {});
        engine.LoadScene(name);
        engine.Tick(0.02f);
        GameObject& holder = GameObject::Create("LevelLoader");
        holder.SetActive(false);
        loader = holder.AddComponent<LevelLoader>();
        // Player writes the truck into the new loader from here on, and the run stage must point
        // at that same one.
        RunStage::current = loader;
    }
    static GameObject& Ground(float size = 400.f) {
        GameObject& g = GameObject::Create("Ground");
        g.transform().position({0.f, -0.5f, 0.f});
        g.AddComponent<BoxCollider>(Vector3(size, 1.f, size));
        return g;
    }
    GameObject& Player(const Vector3& at, float yaw = 0.f) {
        GameObject& t = TruckBuilder::Build(entry, "PlayerTruck", "Player", at, yaw);
        TruckCombat::EquipPlayer(t, entry);
        loader->PlayerCar = t;
        return t;
    }
    // A health of 0 is passed on as it is; HealthTest counts on such a truck starting with 100.
    GameObject& Opponent(const Vector3& at, float yaw = 0.f, float health = 0.f) {
        GameObject& t = TruckBuilder::Build(entry, "Opponent", "Enemy", at, yaw);
        LevelData::Opponent o;
        o.health = health;
        TruckCombat::EquipOpponent(t, entry, o);
        return t;
    }
    // The real HUD, with a health bar and an explosion template that counts.
    GamePlayHud& Hud() {
        GameObject& root = GameObject::Create("Hud");
        auto& hud = root.AddComponent<GamePlayHud>();
        hud.HealthBar = root.CreateChild("HealthBar").AddComponent<Image>();
        hud.boomExplosionEffect = [](GameObject& boom) { boom.name("Explosion"); };
        return hud;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
    // Adding 0.5 before the cast rounds to the nearest step: 0.52 s gives 26 steps even if the
    // float division lands just under 26. Meant for s of zero or more.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    // A contact as the engine hands it over, seen from the receiver.
    static Collision Contact(GameObject* other, const Vector3& relative, const Vector3& point,
                             const Vector3& normal = {0.f, 0.f, -1.f}) {
        Collision c;
        c.gameObject(other);
        // With a null other the tag, name and body stay at their defaults, which is how DentTest
        // plays a hit without a truck.
        if (other) {
            c.tag(other->tag());
            c.name(other->name());
            c.rigidbody(other->GetComponent<RigidBody>());
        }
        c.relativeVelocity(relative);
        ContactPoint p;
        p.point = point;
        p.normal = normal;
        c.contacts().push_back(p);
        return c;
    }
};

}  // namespace combat_scene
