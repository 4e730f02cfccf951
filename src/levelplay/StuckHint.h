#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {
class DrivingControls;
class RectTransform;
}  // namespace engine

// A truck that goes nowhere for a while with the gas or reverse held is stuck: the RESET
// button pulses and a short "Stuck? RESET" shows beside it until the truck moves again.
class StuckHint : public engine::Component {
public:
    engine::Handle<engine::DrivingControls> controls;
    engine::Handle<engine::GameObject> hint;            // the label beside the button
    engine::Handle<engine::RectTransform> resetButton;  // pulsed while stuck
    static constexpr float kStuckSeconds = 5.f;         // pressing this long ...
    static constexpr float kStuckDistance = 2.f;        // ... and moving less than this (m)

    bool showing() const { return showing_; }

    void Update() override;

private:
    void Show(bool on);

    engine::Vector3 anchor_{0.f};  // where the truck stood when the pressing began
    float pressing_ = 0.f;         // seconds of gas or reverse held since then
    bool showing_ = false;
    float pulse_ = 0.f;
};
