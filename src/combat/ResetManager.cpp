/*
 * Each Player entry overwrites the shared instance, so driving back through an earlier checkpoint
 * selects it again.
 */
#include "combat/ResetManager.h"

#include "combat/LevelFailTriger.h"
#include "platform/core/GameObject.h"

void ResetManager::OnTriggerEnter(engine::Collider& other) {
    if (LevelFailTriger::Entrant(other)->CompareTag("Player")) instance = this;
}
