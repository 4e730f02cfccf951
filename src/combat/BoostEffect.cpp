/*
 * Gives a truck a timed push when it enters a boost trigger. OnTriggerEnter switches on sound,
 * force and image, then the Boost routine ends the force after 0.2 s and the sound and image 1.2 s
 * later, 1.4 s in all.
 */
#include "combat/BoostEffect.h"

#include "audio/SoundManager_Script.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "run/RunHud.h"

using namespace engine;

namespace {
void Push(const Handle<GameObject>& truck, bool on) {
    if (truck)
        if (auto* force = truck->GetComponent<ConstantForce>()) force->enabled(on);
}
void BoostImage(bool show) {
    if (RunHud* hud = RunHud::current.get(); hud && hud->boostEffectImage) hud->boostEffectImage->SetActive(show);
}
}  // namespace

void BoostEffect::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("boost")) return;
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->BoostUpSound();
    BoostObject = &other.gameObject();
    if (!myPlayer) myPlayer = &gameObject();
    Push(myPlayer, true);
    BoostImage(true);
    StartRoutine(Boost(), "Boost");
}

Routine BoostEffect::Boost() {
    // A local copy, since entering another pad during the wait overwrites BoostObject.
    Handle<GameObject> pad = BoostObject;
    co_await WaitSeconds(0.2f);
    Push(myPlayer, false);
    if (pad) pad->SetActive(false);
    co_await WaitSeconds(1.2f);
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->BoostUpSoundStop();
    BoostImage(false);
}
