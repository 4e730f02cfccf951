#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {
class Camera;
class CanvasGroup;
}  // namespace engine

// Turns the garage camera round the shown truck: slowly by itself, and under the finger
// while the screen is dragged. A long drag fades the garage controls out; painting pauses it.
// Speeds are degrees per second, so the turn is the same at any frame rate.
class GarageScroller : public engine::Component {
public:
    engine::Handle<engine::Camera> targetCamera;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    float cameraRotateSpeed = 2.75f;
    bool isRotationAllowed = true;
    // Current turning speed, degrees per second.
    float x = 0.f;
    float timeSpent = 0.f;
    bool isUIFadeSet = false;

    // The designers tuned the turn per frame at this rate; speeds are that times it.
    static constexpr float kReferenceFrameRate = 60.f;
    // Pointer movement, in pixels per reference frame, that counts as one unit of drag.
    static constexpr float kPixelsPerDragUnit = 10.f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnColorChangeStarted(engine::Vector4 newColor);
    void OnColorChangeEnded(engine::Vector4 newColor);

private:
    void FadeControls(float to);

    engine::Event<engine::Vector4>::Id started_{}, ended_{};
    bool subscribed_ = false;
    engine::Vector2 lastPointer_{0.f};
};
