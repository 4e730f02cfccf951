/*
 * Plays out a wreck in a routine on the truck itself. Begin finds or adds the component, switches
 * it on and starts HideCar, which swaps the models, spawns the explosion, waits and then decides
 * whether the object is destroyed.
 */
#include "combat/WreckSequence.h"

#include "combat/HealthScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Device.h"
#include "progress/Constant.h"
#include "run/RunHud.h"

using namespace engine;

void WreckSequence::Begin(HealthScript& health) {
    GameObject& truck = health.gameObject();
    WreckSequence* seq = truck.GetComponent<WreckSequence>();
    if (!seq) seq = &truck.AddComponent<WreckSequence>();
    // Whoever switched it off, the end of a wreck still has to run.
    seq->enabled(true);
    seq->StartRoutine(seq->HideCar(Handle<HealthScript>(health)), "HideCar");
}

Routine WreckSequence::HideCar(Handle<HealthScript> health) {
    // A reading of 1536 or less skips the swap, the explosion and the waits, and goes straight to
    // the removal test.
    if (Device::systemMemorySize() > 1536) {
        if (health && health->currentHealth < 0.f) {
            if (health->NotDestroyedObjects) health->NotDestroyedObjects->SetActive(false);
            // Also makes the test above fail for a later Begin, so the swap is not repeated.
            health->currentHealth = 0.f;
            co_await WaitSeconds(0.3f);
            if (health && health->destroyedObjects) health->destroyedObjects->SetActive(true);
        }
        if (RunHud* hud = RunHud::current.get(); hud && hud->boomExplosionEffect) {
            Engine::Current().Instantiate(hud->boomExplosionEffect, &transform());
            ++explosions_;
        }
        co_await WaitRealSeconds(3.f);
    }
    // Away from the home screen, a truck not tagged Enemy stays in the scene.
    if (Engine::Current().activeScene().name() == Constant::HomeScreen || CompareTag("Enemy")) Destroy(gameObject());
}
