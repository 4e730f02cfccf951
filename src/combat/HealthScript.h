#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "run/RunHud.h"

// A truck's health, the player's or an opponent's. Damage is the one way to hurt a truck:
// it lowers health, shows it (the bar over an opponent, the HUD bar for the player), lights
// smoke when low, and below zero wrecks the truck once: an opponent is counted off its wave
// and removed, the player's wreck asks the HUD for the failure flow.
class HealthScript : public engine::Component {
public:
    float startingHealth = 100.f;
    float currentHealth = 100.f;
    engine::Handle<engine::GameObject> destroyedObjects;
    engine::Handle<engine::GameObject> NotDestroyedObjects;
    engine::Handle<engine::GameObject> HealthBar;
    engine::Handle<engine::GameObject> SmokeParticle;
    engine::Handle<engine::GameObject> ShieldParticle;
    engine::Handle<engine::GameObject> FireParticle;
    engine::Handle<engine::GameObject> FireSmoke;
    engine::Handle<engine::GameObject> Wheel;
    engine::Handle<engine::GameObject> BackCameraObject;
    // What the player's wreck is reported as (a pit sets its own before it wrecks the truck).
    RunHud::FailReason lossReason = RunHud::FailReason::Wrecked;

    void Awake() override;
    void Start() override;

    void Damage(float damage, bool isProbeDamage);
    // The wreck sequence (swap to the wreck model, explosion, removal of an opponent).
    void HideCar();
    // Revives the player's truck at half health, upright and lifted.
    void reSpawnPlayerCar();
    // Heals by 30 % of current health, never above the starting health.
    void UpdateHealth();
    void OnBackCamera();
    // The arena's top-up between waves: `share` of current health, capped at the start value.
    void AddHealthShare(float share);

    // currentHealth / startingHealth.
    float fraction() const;
    // Destroyed and not revived since.
    bool wrecked() const { return wrecked_; }
    bool isBackCameraOn() const { return isBackCameraOn_; }

    static constexpr float kEnemySmoke = 0.5f;
    static constexpr float kPlayerSmoke = 0.4f;

private:
    void RefuseBadStart();
    static void Show(const engine::Handle<engine::GameObject>& go, bool show);

    bool show_fail_once = false;
    bool isBackCameraOn_ = false;
    bool wrecked_ = false;
    engine::Vector3 pos{1.f};
};
