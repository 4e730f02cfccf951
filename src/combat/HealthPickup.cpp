/*
 * Heals the player's truck that enters the trigger, then deactivates the kit; a truck without
 * health or already wrecked leaves it in place for later.
 */
#include "combat/HealthPickup.h"

#include "audio/SoundManager_Script.h"
#include "combat/HealthScript.h"
#include "combat/LevelFailTrigger.h"

void HealthPickup::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* who = LevelFailTrigger::Entrant(other);
    if (!who->CompareTag("Player")) return;
    auto* health = who->GetComponent<HealthScript>();
    if (!health || health->wrecked()) return;
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->PowerUpSound();
    health->UpdateHealth();
    gameObject().SetActive(false);
}
