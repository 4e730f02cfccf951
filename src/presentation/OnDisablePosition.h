#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

// Replays a list of sounds and releases the object's physics each time it is shown; every
// hide puts it back where it started and removes the sounds, so each showing starts clean.
class OnDisablePosition : public engine::Component {
public:
    std::vector<engine::AudioClipPtr> audioClips;

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<engine::Handle<engine::AudioSource>>& sources() const { return audioSources; }

private:
    engine::Routine PlaySounds();
    engine::Routine ReleasePhysics();

    std::vector<engine::Handle<engine::AudioSource>> audioSources;
    engine::Vector3 startPosition{0.f};
    engine::RoutineHandle soundRoutine;
};
