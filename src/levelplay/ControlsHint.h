#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class CanvasGroup;
}

// The keys, pads and buttons, shown the first time a player starts a level; it fades once
// the truck has been driven for a few seconds and is not shown again.
class ControlsHint : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> group;
    static constexpr float kDrivenSeconds = 4.f;  // of driving before it fades
    static constexpr float kFadeSeconds = 1.f;
    static constexpr float kDrivingKmh = 5.f;

    void Start() override;
    void Update() override;

private:
    float driven_ = 0.f;
    float fade_ = 0.f;
};
