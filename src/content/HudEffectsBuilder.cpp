#include "content/HudEffectsBuilder.h"

#include "audio/ClipLibrary.h"
#include "content/MeshObjects.h"
#include "levelplay/GamePlayHud.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFactory.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Text.h"
#include "presentation/CameraShake.h"
#include "progress/GameMode.h"

using namespace engine;

namespace {

// A looping sound that plays while its object is shown.
GameObject& Ambience(GameObject& parent, const char* name, std::string_view clip, float volume) {
    GameObject& go = parent.CreateChild(name);
    auto& source = go.AddComponent<AudioSource>();
    source.clip(ClipLibrary::Get(clip));
    source.loop(true);
    source.volume(volume);
    go.SetActive(false);
    return go;
}

}  // namespace

void HudEffectsBuilder::Build(GamePlayHud& hud, int mode, GameObject& farCamera, const Vector3& spawn) {
    GameObject& hudObject = hud.gameObject();
    // Switched on for the moment of a stunt by the HUD; off, the camera rests where it is.
    auto& shake = farCamera.AddComponent<CameraShake>();
    shake.shakeDuration = 1.f;
    shake.shakeAmount = 0.25f;
    shake.enabled(false);
    hud.CamShaking = shake;
    hud.CrowdSound = Ambience(hudObject, "CrowdSound", ClipLibrary::kCrowd, 0.25f);
    hud.raceSound = Ambience(hudObject, "raceSound", ClipLibrary::kEngineLoop, 0.5f);
    if (mode != GameMode::FreeStyle) return;
    // Free style starts from a marked pad on the ground at the spawn, shown when the run begins.
    GameObject& pad =
        MeshObjects::Make("TriggerPlane", MeshFactory::Box({8.f, 0.04f, 8.f}),
                          MeshObjects::Lit({0.95f, 0.75f, 0.1f, 1.f}), Vector3(spawn.x, 0.02f, spawn.z), nullptr);
    pad.SetActive(false);
    hud.TriggerPlane = pad;
    // The air-time caption pops when the panel opens.
    if (hud.AirTimeText) {
        auto& pop = hud.AirTimeText->gameObject().AddComponent<Animation>();
        pop.playAutomatically = false;
        AnimationClip clip;
        clip.name = "AirTimePop";
        clip.Add(AnimationClip::Property::LocalScale, {{0.f, 1.f}, {0.15f, 1.3f}, {0.4f, 1.f}});
        pop.AddClip(std::move(clip));
        pop.clip = "AirTimePop";
        hud.inAirTextAnimation = pop;
    }
}
