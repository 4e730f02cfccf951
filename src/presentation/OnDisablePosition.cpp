/*
 * On enable, stores the local position, lets the body move under physics and plays the clips in
 * turn through one audio source each. Disabling puts the position back and destroys those sources,
 * so each enable builds a new set.
 */
#include "presentation/OnDisablePosition.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"

void OnDisablePosition::OnEnable() {
    startPosition = transform().localPosition();
    soundRoutine = StartRoutine(PlaySounds(), "OnDisablePosition sounds");
    StartRoutine(ReleasePhysics(), "OnDisablePosition physics");
}

engine::Routine OnDisablePosition::PlaySounds() {
    for (std::size_t i = 0; i < audioClips.size(); ++i) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.playOnAwake(false);
        source.clip(audioClips[i]);
        // Only the second clip loops; it keeps sounding while later ones play.
        source.loop(i == 1);
        audioSources.emplace_back(source);
    }
    for (std::size_t i = 0; i < audioSources.size(); ++i) {
        engine::AudioSource* source = audioSources[i].get();
        if (!source) continue;
        source->Play();
        if (i + 1 < audioSources.size()) {
            // The clip list may have been edited during an earlier wait.
            const engine::AudioClipPtr clip = i < audioClips.size() ? audioClips[i] : nullptr;
            // Waits one clip length before the next source: clips of 2 s and 5 s start the third
            // at about 7 s.
            co_await engine::WaitRealSeconds(clip ? clip->length() : 0.f);
        }
    }
}

engine::Routine OnDisablePosition::ReleasePhysics() {
    if (auto* body = GetComponent<engine::RigidBody>()) body->isKinematic(false);
    co_await engine::WaitRealSeconds(3.0f);
}

void OnDisablePosition::OnDisable() {
    // Stopped first, since the routine works through audioSources, which is emptied below.
    StopRoutine(soundRoutine);
    transform().localPosition(startPosition);
    for (auto& handle : audioSources) {
        if (engine::AudioSource* source = handle.get()) {
            source->Stop();
            engine::Object::Destroy(*source);
        }
    }
    audioSources.clear();
}
