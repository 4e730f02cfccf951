/*
 * Deals one point more than the health left, so 40 takes 41 damage; health below zero counts as
 * zero.
 */
#include "combat/PitTrap.h"

#include <algorithm>

#include "combat/HealthScript.h"
#include "combat/LevelFailTriger.h"

void PitTrap::OnTriggerEnter(engine::Collider& other) {
    auto* health = LevelFailTriger::Entrant(other)->GetComponent<HealthScript>();
    if (!health || health->wrecked()) return;
    health->Damage(std::max(health->currentHealth, 0.f) + 1.f, true);
}
