/*
 * Keeps a truck's health and turns damage into the health bar, smoke and the wreck. Damage
 * subtracts first and then branches on the tag: an enemy loses its driving and leaves the task
 * count, while a player may also lose the level. Later hits still lower the health of a wreck, so
 * wrecked_ is what keeps one destruction from being handled twice, until Start or a respawn clears
 * it.
 */
#include "combat/HealthScript.h"

#include <algorithm>
#include <cmath>

#include "combat/EnemyDamage.h"
#include "combat/LevelBaseTask.h"
#include "combat/OpponentDriver.h"
#include "combat/RadarSystem.h"
#include "combat/WreckSequence.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "run/RunHud.h"
#include "run/RunStage.h"

using namespace engine;

void HealthScript::Awake() { RefuseBadStart(); }

void HealthScript::Start() {
    RefuseBadStart();
    currentHealth = startingHealth;
    wrecked_ = false;
}

// Runs in Awake and again in Start, so a bad value set in between is caught before currentHealth
// is taken from it.
void HealthScript::RefuseBadStart() {
    if (std::isfinite(startingHealth) && startingHealth > 0.f) return;
    Log::Error("HealthScript on '" + gameObject().name() + "': starting health " + std::to_string(startingHealth) +
               " is not above zero; using 100");
    startingHealth = 100.f;
}

float HealthScript::fraction() const { return startingHealth > 0.f ? currentHealth / startingHealth : 0.f; }

void HealthScript::Show(const Handle<GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

void HealthScript::Damage(float damage, bool isProbeDamage) {
    // A NaN would stay in currentHealth and make every later comparison false, so the truck could
    // no longer be wrecked.
    if (!std::isfinite(damage)) {
        Log::Warning("HealthScript on '" + gameObject().name() + "': damage that is not a number ignored");
        return;
    }
    const bool arena = LevelBaseTask::IsArenaScene();
    // Taken before this hit changes anything, so the hit that wrecks a truck still counts as one
    // on a live truck.
    const bool wasWreck = wrecked_;
    currentHealth -= damage;

    if (CompareTag("Enemy")) {
        // A shield is spent on the first hit of a live opponent, which it destroys.
        if (Constant::isShielded && !wasWreck) {
            // Any value below zero passes the wreck test further down, however weak the hit was.
            currentHealth = -2.f;
            Constant::isShielded = false;
            if (GameObject* player = RunStage::Player())
                if (auto* ph = player->GetComponent<HealthScript>()) Show(ph->ShieldParticle, false);
        }
        if (HealthBar) {
            pos = HealthBar->transform().localScale();
            // The bar's z scale is the health fraction, held at 0 because a negative scale would
            // mirror it.
            pos.z = std::max(fraction(), 0.f);
            HealthBar->transform().localScale(pos);
        }
        // A wreck pays nothing more.
        if (!isProbeDamage && arena && !wasWreck)
            if (RunHud* hud = RunHud::current.get()) hud->StartRoutine(hud->Hit_Points(), "Hit_Points");
        // The test is strict: health of exactly 0 is not yet a wreck.
        if (currentHealth < 0.f && enabled() && !wasWreck) {
            wrecked_ = true;
            --Constant::EnemyTaskLevelBase;
            Show(HealthBar, false);
            if (auto* vc = GetComponent<VehicleController>()) vc->enabled(false);
            if (auto* driver = GetComponent<OpponentDriver>()) driver->enabled(false);
            if (auto* dents = GetComponent<EnemyDamage>()) dents->enabled(false);
            Show(Wheel, false);
            HideCar();
            enabled(false);
        } else if (fraction() <= kEnemySmoke) {
            Show(SmokeParticle, true);
        }
        return;
    }

    if (CompareTag("Player")) {
        if (arena)
            if (RunHud* hud = RunHud::current.get()) hud->UpdateHealth(std::clamp(fraction(), 0.f, 1.f));
        if (currentHealth < 0.f) {
            // Kept apart from wrecked_, since the dialog belongs to the arena only while the wreck
            // sequence runs in any scene.
            if (arena && !show_fail_once) {
                show_fail_once = true;
                if (RunHud* hud = RunHud::current.get()) hud->ShowFailedDialog(lossReason);
            }
            // One wreck sequence (and one explosion) per destruction.
            if (!wasWreck) {
                wrecked_ = true;
                HideCar();
            }
        } else if (fraction() <= kPlayerSmoke) {
            Show(SmokeParticle, true);
        }
    }
}

void HealthScript::HideCar() { WreckSequence::Begin(*this); }

void HealthScript::reSpawnPlayerCar() {
    currentHealth = 0.5f * startingHealth;
    wrecked_ = false;
    // A revived truck can be wrecked, and lose, again.
    show_fail_once = false;
    lossReason = RunHud::FailReason::Wrecked;
    if (RunHud* hud = RunHud::current.get()) hud->UpdateHealth(0.5f);
    Show(NotDestroyedObjects, true);
    Show(destroyedObjects, false);
    Show(SmokeParticle, false);
    Transform& t = transform();
    const Vector3 p = t.position();
    // Lifted by 3 and turned upright; the velocities are zeroed below so the motion of the wreck
    // does not carry on.
    t.SetPositionAndRotation(Vector3(p.x, p.y + 3.f, p.z), Quaternion(1.f, 0.f, 0.f, 0.f));
    if (auto* body = GetComponent<RigidBody>()) {
        body->velocity(Vector3(0.f));
        body->angularVelocity(Vector3(0.f));
    }
}

void HealthScript::UpdateHealth() {
    // The gain is a share of what is left: with a start of 100, 50 becomes 65, while 90 would
    // reach 117 and is capped at 100.
    currentHealth = std::min(currentHealth + 0.3f * currentHealth, startingHealth);
    if (RunHud* hud = RunHud::current.get()) hud->UpdateHealth(std::clamp(fraction(), 0.f, 1.f));
}

void HealthScript::AddHealthShare(float share) {
    // A positive share of negative health would push it further down, so a truck at or below zero
    // is left alone.
    if (currentHealth <= 0.f || !std::isfinite(share)) return;
    currentHealth = std::min(currentHealth + share * currentHealth, startingHealth);
}

void HealthScript::OnBackCamera() {
    // The radar gets the flag before it flips and the camera object after, so the radar shows just
    // when the back camera is off.
    if (auto* radar = GetComponent<RadarSystem>()) radar->Show = isBackCameraOn_;
    isBackCameraOn_ = !isBackCameraOn_;
    if (BackCameraObject) BackCameraObject->SetActive(isBackCameraOn_);
}
