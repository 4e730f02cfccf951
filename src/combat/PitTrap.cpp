/*
 * Wrecks a truck entering the pit with one hit, sized from its remaining health.
 */
#include "combat/PitTrap.h"

#include <algorithm>

#include "combat/HealthScript.h"
#include "combat/LevelFailTrigger.h"

void PitTrap::OnTriggerEnter(engine::Collider& other) {
    auto* health = LevelFailTrigger::Entrant(other)->GetComponent<HealthScript>();
    if (!health || health->wrecked()) return;
    health->lossReason = RunHud::FailReason::FellIntoPit;
    // Health must end below zero for a wreck, so 30 left takes 31.
    health->Damage(std::max(health->currentHealth, 0.f) + 1.f, true);
}
