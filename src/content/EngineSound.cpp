/*
 * Keeps a looping clip playing on a vehicle: Awake finds or adds the source and starts it, and
 * Update sets its pitch from the revs.
 */
#include "content/EngineSound.h"

#include "audio/ClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

void EngineSound::Awake() {
    vehicle_ = GetComponent<VehicleController>();
    if (!vehicle_) Log::Warning("EngineSound on '" + gameObject().name() + "': no truck to follow; it idles");
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) source = &gameObject().AddComponent<AudioSource>();
    source->clip(ClipLibrary::Get(ClipLibrary::kEngineLoop));
    source->loop(true);
    // Read once here; later changes to the field do not reach the source.
    source->volume(volume);
    source->pitch(ClipLibrary::EnginePitch(0.f));
    source->Play();
    source_ = source;
}

void EngineSound::Update() {
    AudioSource* source = source_.get();
    if (!source) return;
    const VehicleController* vc = vehicle_.get();
    // Without a vehicle the pitch stays at that of 0 rpm.
    source->pitch(ClipLibrary::EnginePitch(vc ? vc->engineRPM() : 0.f));
}
