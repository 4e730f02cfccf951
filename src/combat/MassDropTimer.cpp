/*
 * Drop records the truck's mass, lowers it and sets an end time; Update or OnDisable then puts the
 * mass back through RestoreMass.
 */
#include "combat/MassDropTimer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"

using namespace engine;

void MassDropTimer::Drop(GameObject& truck, float mass, float seconds) {
    RigidBody* body = truck.GetComponent<RigidBody>();
    if (!body) return;
    MassDropTimer* timer = truck.GetComponent<MassDropTimer>();
    if (!timer) timer = &truck.AddComponent<MassDropTimer>();
    if (!timer->isActiveAndEnabled()) return;  // a switched-off truck keeps its own mass
    // Read only on the first drop; during a running one the body already has the lowered mass.
    if (!timer->dropped_) timer->ownMass_ = body->mass();
    timer->dropped_ = true;
    // A 3 s drop at 10 s ends at 13 s; a 1 s drop at 11 s does not shorten it.
    timer->until_ = std::max(timer->until_, Time::timeAsDouble() + seconds);
    body->mass(mass);
}

void MassDropTimer::Update() {
    if (dropped_ && Time::timeAsDouble() >= until_) RestoreMass();
}

void MassDropTimer::OnDisable() { RestoreMass(); }

void MassDropTimer::RestoreMass() {
    if (!dropped_) return;
    dropped_ = false;
    until_ = 0.0;
    if (auto* body = GetComponent<RigidBody>()) body->mass(ownMass_);
}
