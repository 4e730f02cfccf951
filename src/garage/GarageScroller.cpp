/*
 * Turns the target camera's parent about the up axis at an eased speed, so the camera circles
 * whatever stands at that pivot. Holding the pointer steers the speed, narrows the view and, after
 * half a second, fades the controls; letting go eases back to a slow idle turn. The colour
 * picker's start and end events suspend and resume all of this.
 */
#include "garage/GarageScroller.h"

#include <algorithm>
#include <cmath>

#include "garage/ColorPicker.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;

namespace {

// The share of the way an easing at `rate` per second covers in dt: the same path whatever
// the frame rate (the designers' per-frame factor rate × dt, made exact).
float EaseShare(float rate, float dt) { return 1.f - std::exp(-rate * dt); }

}  // namespace

void GarageScroller::OnEnable() {
    // A second subscription would overwrite the stored ids, and the first could no longer be
    // removed.
    if (subscribed_) return;
    started_ = ColorPicker::onColorChangedStarted.Subscribe([this](Vector4 c) { OnColorChangeStarted(c); });
    ended_ = ColorPicker::onColorChangedEnded.Subscribe([this](Vector4 c) { OnColorChangeEnded(c); });
    subscribed_ = true;
}

void GarageScroller::OnDisable() {
    if (!subscribed_) return;
    ColorPicker::onColorChangedStarted.Unsubscribe(started_);
    ColorPicker::onColorChangedEnded.Unsubscribe(ended_);
    subscribed_ = false;
}

void GarageScroller::OnColorChangeStarted(Vector4) { isRotationAllowed = false; }
void GarageScroller::OnColorChangeEnded(Vector4) { isRotationAllowed = true; }

void GarageScroller::FadeControls(float to) {
    if (CanvasGroup* group = canvasGroup.get()) UiTweens::Fade(*group, to, 0.5f).SetLink(*group);
}

void GarageScroller::Update() {
    Camera* camera = targetCamera.get();
    const Vector2 pointer = Input::pointerPosition();
    const Vector2 moved = pointer - lastPointer_;
    // Stored before the early return, so pointer travel during painting doesn't arrive as one big
    // jump when turning resumes.
    lastPointer_ = pointer;
    if (!isRotationAllowed || !camera) return;
    const float dt = Time::deltaTime();
    if (Input::pointerDown() || Input::pointerUp()) {
        isUIFadeSet = false;
        timeSpent = 0.f;
        FadeControls(1.f);
    }
    // The press frame is left out, because its movement runs from wherever the pointer was before
    // the touch.
    if (Input::pointerHeld() && !Input::pointerDown()) {
        timeSpent += dt;
        // The drag as movement per reference frame, so a fast and a slow frame rate turn alike.
        const float perFrame = dt > 0.f ? moved.x / (dt * kReferenceFrameRate) : 0.f;
        // At 60 frames per second, 20 pixels in a frame make 2 units, the limit. With the default
        // speed the target is then 2 × 2.75 × 60 = 330 degrees per second.
        const float drag = std::clamp(perFrame / kPixelsPerDragUnit, -2.f, 2.f);
        x = math::Lerp(x, drag * cameraRotateSpeed * kReferenceFrameRate, EaseShare(2.4f, dt));
        const float fov = std::clamp(camera->fieldOfView(), 50.f, 60.f);
        camera->fieldOfView(math::Lerp(fov, 50.f, EaseShare(1.f, dt)));
    } else if (!Input::pointerHeld()) {
        // The idle target with the default speed is 2.75 × 0.01 × 60 = 1.65 degrees per second. At
        // rate 5, a step of 0.1 s covers about 39% of the way there.
        x = math::Lerp(x, cameraRotateSpeed * 0.01f * kReferenceFrameRate, EaseShare(5.f, dt));
        camera->fieldOfView(math::Lerp(camera->fieldOfView(), 60.f, EaseShare(1.f, dt)));
    }
    // The flag starts the fade once per hold instead of anew in each frame.
    if (timeSpent > 0.5f && !isUIFadeSet) {
        isUIFadeSet = true;
        FadeControls(0.f);
    }
    Transform* pivot = camera->transform().parent();
    if (!pivot) return;
    // Multiplying from the left turns about the up axis of the pivot's parent, so a tilted pivot
    // keeps its tilt.
    pivot->localRotation(math::AngleAxis(x * dt, math::Up()) * pivot->localRotation());
}
