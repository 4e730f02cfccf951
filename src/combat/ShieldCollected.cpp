#include "combat/ShieldCollected.h"

#include "audio/SoundManager_Script.h"
#include "combat/HealthScript.h"
#include "combat/LevelFailTrigger.h"
#include "platform/core/Transform.h"
#include "progress/Constant.h"

using namespace engine;

void ShieldCollected::OnTriggerEnter(Collider& other) {
    GameObject* who = LevelFailTrigger::Entrant(other);
    if (!who->CompareTag("Player")) return;
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->PowerUpSound();
    // The truck's own shield effect; a truck without one shows its first child, as the
    // models are laid out.
    auto* health = who->GetComponent<HealthScript>();
    if (health && health->ShieldParticle)
        health->ShieldParticle->SetActive(true);
    else if (who->transform().childCount() > 0)
        who->transform().GetChild(0)->gameObject().SetActive(true);
    Constant::isShielded = true;
    gameObject().SetActive(false);
}
