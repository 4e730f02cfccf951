/*
 * Sets the entering player's own fire and smoke objects going, then runs them through a timed
 * routine.
 */
#include "combat/fireRing.h"

#include "combat/HealthScript.h"
#include "combat/LevelFailTrigger.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

void fireRing::OnTriggerEnter(Collider& other) {
    GameObject* who = LevelFailTrigger::Entrant(other);
    if (!who->CompareTag("Player")) return;
    auto* health = who->GetComponent<HealthScript>();
    if (!health) return;
    FireObject = health->FireParticle;
    smokeEffect = health->FireSmoke;
    if (FireObject) FireObject->SetActive(true);
    StartRoutine(Burn(FireObject, smokeEffect), "Burn");
}

// The handles come by value, so a running burn keeps its own pair when another entry overwrites
// the fields.
Routine fireRing::Burn(Handle<GameObject> fire, Handle<GameObject> smoke) {
    const auto rate = [&](float value) {
        if (fire)
            if (auto* ps = fire->GetComponentInChildren<ParticleSystem>(true)) ps->emissionRate = value;
    };
    float emission = kStartRate;
    rate(emission);
    // The test comes before the step: the rate climbs from 50 and ends at 550 after ten waits,
    // about 3 seconds.
    while (emission <= kMaxRate) {
        co_await WaitRealSeconds(0.3f);
        emission += kRateStep;
        rate(emission);
    }
    co_await WaitRealSeconds(3.f);
    if (fire) fire->SetActive(false);
    if (smoke) smoke->SetActive(true);
    co_await WaitRealSeconds(3.f);
    if (smoke) smoke->SetActive(false);
}
