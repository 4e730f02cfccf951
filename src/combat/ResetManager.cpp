/*
 * Overwrites the shared `instance` on each player entry, so driving back through an earlier volume
 * selects it again.
 */
#include "combat/ResetManager.h"

#include "combat/LevelFailTrigger.h"
#include "platform/core/GameObject.h"

void ResetManager::OnTriggerEnter(engine::Collider& other) {
    if (LevelFailTrigger::Entrant(other)->CompareTag("Player")) instance = this;
}
