#pragma once

#include "platform/audio/AudioBus.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// A volume slider of the settings for one of the mixer's buses. The player taps or drags
// along its bar, or steps it with the two buttons beside it (which keys and a gamepad reach
// too); every change is stored and heard at once. It lives on the bar.
class VolumeSlider : public engine::Component, public engine::IPointerDownHandler, public engine::IDragHandler {
public:
    static constexpr float kStep = 0.1f;

    engine::AudioBus bus = engine::AudioBus::Effects;
    engine::Handle<engine::Image> fill;    // the bar's filled part
    engine::Handle<engine::Text> readout;  // the level in per cent

    // Shows the stored level whenever the settings come up.
    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    // The step buttons, with their click.
    void StepUp();
    void StepDown();

    float value() const { return value_; }
    void SetValue(float value);

private:
    void SetFromPointer(const engine::PointerEventData& eventData);
    void Step(float by);
    void Show();

    float value_ = 1.f;
};
