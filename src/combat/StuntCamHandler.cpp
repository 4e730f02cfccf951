/*
 * Turns entry into a tagged stunt zone into a routine that swaps cameras, slows the game and ramps
 * it back. OnTriggerEnter picks the scale and SlowMotion does the rest. The helpers look the
 * cameras up through the current RunHud on each call, so a HUD that goes away during the wait is
 * tolerated.
 */
#include "combat/StuntCamHandler.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "run/RunHud.h"
#include "run/TimeScaleControl.h"
#include "services/QualityHandler.h"

using namespace engine;

namespace {
GameObject* StuntCam() {
    RunHud* hud = RunHud::current.get();
    return hud && !hud->stuntAnimCam.empty() ? hud->stuntAnimCam[0].get() : nullptr;
}
void ShowStuntCam(bool show) {
    GameObject* cam = StuntCam();
    if (!cam) return;
    cam->SetActive(show);
    // Hiding the first child runs on every device; only showing it is held back on low-end ones.
    if (cam->transform().childCount() > 0 && (!show || !QualityHandler::isLowEndDevice))
        cam->transform().GetChild(0)->gameObject().SetActive(show);
}
void ShowFollowCam(bool show) {
    if (RunHud* hud = RunHud::current.get(); hud && hud->followCamera) hud->followCamera->SetActive(show);
}
}  // namespace

void StuntCamHandler::OnTriggerEnter(Collider& other) {
    float scale = 0.f;
    if (other.CompareTag("Stunt"))
        scale = kStuntScale;
    else if (other.CompareTag("FlipStunt"))
        scale = kFlipStuntScale;
    else
        return;
    // A second zone during the slow motion starts it over.
    if (running_) StopRoutine(running_);
    running_ = StartRoutine(SlowMotion(scale), "StuntSlowMotion");
}

Routine StuntCamHandler::SlowMotion(float scale) {
    playing_ = true;
    // Without a stunt camera the follow camera stays: hiding it would leave the screen black.
    const bool filmed = StuntCam() != nullptr;
    ShowStuntCam(true);
    if (filmed) ShowFollowCam(false);
    TimeScaleControl::Request(scale);
    co_await WaitRealSeconds(4.f);
    ShowFollowCam(true);
    ShowStuntCam(false);
    float s = scale;
    while (s < 1.f) {
        co_await NextFrame{};
        // Gains 0.5 per real second: from 0.4 the return takes about 1.2 s, from 0.6 about 0.8 s.
        // Scaled time would let the slow motion slow its own end.
        s = std::min(1.f, s + 0.5f * Time::unscaledDeltaTime());
        TimeScaleControl::Request(s);
    }
    playing_ = false;
    running_ = {};
}
