/*
 * Runs camera shots as a chain: PlaceAtStart checks the current entry and moves the camera there,
 * StartShot builds the tween, and its completion starts NextShot, which advances the index and
 * repeats the pair. Enabling starts again from shot 0, and disabling kills the running tween. A
 * failed check ends the chain until the next enable.
 */
#include "presentation/CutsceneTweener.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/Sequence.h"

namespace Kestrel {

using namespace engine;

void CutsceneTweener::OnEnable() {
    index = 0;
    if (PlaceAtStart()) StartShot();
}

void CutsceneTweener::OnDisable() {
    if (Tween* t = shot_.get()) t->Kill();
    shot_.Reset();
}

void CutsceneTweener::Update() {
    skyRotation_ = 0.4f * Time::time();
    if (RenderSettings::skybox) RenderSettings::skybox->SetFloat("_Rotation", skyRotation_);
}

// StartShot dereferences the camera and the end node unchecked, so it may run only after this has
// returned true.
bool CutsceneTweener::PlaceAtStart() {
    Transform* cam = cameraObject.get();
    if (!cam) {
        Log::Error("CutsceneTweener on '" + gameObject().name() + "' has no camera; the cut-scene does not play");
        return false;
    }
    if (index < 0 || index >= static_cast<int>(CameraTransform.size())) {
        Log::Error("CutsceneTweener on '" + gameObject().name() + "' has no shot " + std::to_string(index) +
                   "; the cut-scene stops");
        return false;
    }
    const TransitionTween& entry = CameraTransform[static_cast<std::size_t>(index)];
    if (!entry.startingTransform || !entry.endingTransform) {
        Log::Error("CutsceneTweener on '" + gameObject().name() + "': shot " + std::to_string(index) +
                   " lacks its start or end node; the cut-scene stops");
        return false;
    }
    cam->SetPositionAndRotation(entry.startingTransform->position(), entry.startingTransform->rotation());
    return true;
}

void CutsceneTweener::StartShot() {
    Transform& cam = *cameraObject;
    const TransitionTween& entry = CameraTransform[static_cast<std::size_t>(index)];
    const Transform& end = *entry.endingTransform;
    Sequence& seq = Tween::CreateSequence();
    seq.Append(Tween::Move(cam, end.position(), entry.tweenDuration));
    // Join starts the turn together with the move appended before it, so both last tweenDuration.
    seq.Join(Tween::Rotate(cam, end.eulerAngles(), entry.tweenDuration, RotateMode::Fast));
    // The callback holds a handle rather than a bare this, because the component may be gone or
    // disabled when the tween completes.
    Handle<CutsceneTweener> self(this);
    seq.SetTarget(cam).SetLink(*this).OnComplete([self] {
        if (self && self->isActiveAndEnabled()) self->StartRoutine(self->NextShot(), "CutsceneTweener.NextShot");
    });
    shot_ = Handle<Tween>(seq);
}

Routine CutsceneTweener::NextShot() {
    index += 1;
    // With three shots, index 2 steps to 3 and wraps to 0. This happens before the wait, so
    // currentShot already names the coming shot during the pause.
    if (index >= static_cast<int>(CameraTransform.size())) index = 0;
    co_await WaitRealSeconds(1.f);
    if (PlaceAtStart()) StartShot();
}

}  // namespace Kestrel
