/*
 * Handles a truck hitting a prop, by solid contact or by trigger. In free style the hit scores
 * points; otherwise it damages the truck's HealthScript. A solid hit also blows up a drum or
 * breaks a box, while a trigger hit blows up a drum outside free style. The follow-up runs in
 * timed routines, with scored_, hiding_ and broken_ stopping repeats for good and isCollision_
 * cleared again by Rearm.
 */
#include "combat/ProbesDamage.h"

#include "combat/HealthScript.h"
#include "combat/LevelFailTrigger.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/services/DeviceActions.h"
#include "progress/Constant.h"
#include "run/RunHud.h"
#include "services/QualityHandler.h"

using namespace engine;

namespace {
HealthScript* HealthOf(GameObject* go) { return go ? go->GetComponentInParent<HealthScript>() : nullptr; }
}  // namespace

void ProbesDamage::Score() {
    if (scored_) return;
    scored_ = true;
    if (RunHud* hud = RunHud::current.get()) hud->showCarDestructionStats(kDestructionPoints);
}

void ProbesDamage::Explode() {
    if (Explosion && !QualityHandler::isLowEndDevice) Explosion->SetActive(true);
    // The drum still goes after 3 s on low-end devices, where no explosion is shown.
    if (!hiding_) {
        hiding_ = true;
        StartRoutine(HideAfter(3.f), "HideAfter");
    }
}

void ProbesDamage::OnCollisionEnter(const Collision& collision) {
    const bool player = collision.CompareTag("Player");
    // The player's contacts are held off until Rearm, so a crash with several contacts costs the
    // default 5 health once. Opponents are not held off, but their hits set the flag too.
    if (!collision.CompareTag("Enemy") && !(player && !isCollision_)) return;
    isCollision_ = true;
    if (Constant::isFreeStyleMode)
        Score();
    else if (HealthScript* health = HealthOf(collision.gameObject()))
        health->Damage(damage, true);
    if (CompareTag("Drum")) {
        Explode();
    } else if (CompareTag("WoodBox") && !broken_) {
        broken_ = true;
        StartRoutine(Break(), "Break");
        StartRoutine(Debris(), "Debris");
    }
    StartRoutine(Rearm(), "Rearm");
    if (player && (CompareTag("Drum") || CompareTag("WoodBox")) && !QualityHandler::isLowEndDevice)
        DeviceActions::Vibrate();
}

void ProbesDamage::OnTriggerEnter(Collider& other) {
    GameObject* who = LevelFailTrigger::Entrant(other);
    if (!isTrigger || !(who->CompareTag("Player") || who->CompareTag("Enemy"))) return;
    if (Constant::isFreeStyleMode) {
        Score();
        return;
    }
    if (CompareTag("Drum")) {
        if (HealthScript* health = HealthOf(who)) health->Damage(damage, true);
        Explode();
        return;
    }
    if (HealthScript* health = HealthOf(who)) health->Damage(damage, true);
}

Routine ProbesDamage::HideAfter(float seconds) {
    co_await WaitSeconds(seconds);
    gameObject().SetActive(false);
}

Routine ProbesDamage::Break() {
    co_await WaitSeconds(0.2f);
    Transform& t = transform();
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(false);
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(true);
    // With its solid boxes off the wreckage no longer blocks trucks through them; trigger boxes
    // stay on.
    for (BoxCollider* box : gameObject().GetComponents<BoxCollider>())
        if (!box->isTrigger()) box->enabled(false);
}

Routine ProbesDamage::Debris() {
    // Counted from the hit, like Break's 0.2 s, so the debris shows for about 6.8 s.
    co_await WaitSeconds(7.f);
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
}

Routine ProbesDamage::Rearm() {
    co_await WaitSeconds(2.f);
    isCollision_ = false;
}
