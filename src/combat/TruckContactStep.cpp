/*
 * Handles a truck's collisions through a subscription to its VehicleController, taken in OnEnable
 * and given back in OnDisable. HandleContact admits one contact, closes the isCollisionEnter gate
 * and starts ResetCollision to open it a second later. An admitted contact makes sparks, a hard
 * one also sound, and only the player's truck goes on to damage, flip and dents.
 */
#include "combat/TruckContactStep.h"

#include "combat/CarStunts.h"
#include "combat/HealthScript.h"
#include "combat/PlayerDents.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/DeviceActions.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"
#include "services/QualityHandler.h"

using namespace engine;

void TruckContactStep::OnEnable() {
    auto* vc = GetComponent<VehicleController>();
    // A second subscription would handle each contact twice and overwrite the id needed to remove
    // the first.
    if (!vc || subscribed_) return;
    subscription_ = vc->onCollisionEnter.Subscribe(
        [this](VehicleController& c, const Collision& collision) { HandleContact(c, collision); });
    subscribed_ = true;
}

void TruckContactStep::OnDisable() {
    if (!subscribed_) return;
    if (auto* vc = GetComponent<VehicleController>()) vc->onCollisionEnter.Unsubscribe(subscription_);
    subscribed_ = false;
    // A switched-off component runs no routine, so a pending ResetCollision cannot be relied on to
    // open the gate; left closed, it would block contacts after the next OnEnable.
    isCollisionEnter = false;
}

Routine TruckContactStep::ResetCollision() {
    co_await WaitSeconds(1.f);
    isCollisionEnter = false;
}

void TruckContactStep::HandleContact(VehicleController& vc, const Collision& collision) {
    if (isCollisionEnter) return;
    // Closed before the force check below, so a light touch also uses up the second.
    isCollisionEnter = true;
    StartRoutine(ResetCollision(), "ResetCollision");
    vc.ContactSparks(collision);
    if (collision.contactCount() == 0 || glm::length(collision.relativeVelocity()) < vc.minimumCollisionForce()) return;
    vc.CrashSound(collision);
    if (!CompareTag("Player")) return;
    if (Constant::modeID != GameMode::DeathRace && collision.CompareTag("Enemy")) DamageRule(collision);
    if (collision.CompareTag("Flip"))
        if (auto* stunts = GetComponent<CarStunts>()) stunts->FlipProp = true;
    if (auto* dents = GetComponent<PlayerDents>()) dents->Dent(collision, vc.minimumCollisionForce());
}

void TruckContactStep::DamageRule(const Collision& collision) {
    if (!QualityHandler::isLowEndDevice) DeviceActions::Vibrate();
    GameObject* other = collision.gameObject();
    HealthScript* enemy = other ? other->GetComponentInParent<HealthScript>() : nullptr;
    HealthScript* own = GetComponent<HealthScript>();
    RigidBody* ownBody = GetComponent<RigidBody>();
    RigidBody* enemyBody = collision.rigidbody();
    const auto ownSpeed = [&] { return ownBody ? glm::length(ownBody->velocity()) : 0.f; };
    const auto enemySpeed = [&] { return enemyBody ? glm::length(enemyBody->velocity()) : 0.f; };
    // The opponent always first; each speed is read just before its hit.
    if (3.6f * ownSpeed() >= kSlowKmh) {
        // At a steady 10 m/s (36 km/h) the opponent takes 20 and the player's truck 10.
        if (enemy) enemy->Damage(2.f * ownSpeed(), false);
        if (own) own->Damage(ownSpeed(), false);
    } else {
        // Below 5 km/h, about 1.39 m/s, the opponent's speed sets both hits: at 8 m/s it takes 20
        // and the player's truck 40.
        if (enemy) enemy->Damage(2.5f * enemySpeed(), false);
        if (own) own->Damage(5.f * enemySpeed(), false);
    }
}
