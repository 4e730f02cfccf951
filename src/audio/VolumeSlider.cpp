/*
 * Turns taps, drags and button steps into a bus volume from 0 to 1. Each path ends in SetValue,
 * which clamps the level, hands it to SoundLevels and redraws the bar and readout; OnEnable only
 * reads the stored level back.
 */
#include "audio/VolumeSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundLevels.h"
#include "audio/SoundManager_Script.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

void VolumeSlider::OnEnable() {
    value_ = SoundLevels::Volume(bus);
    Show();
}

void VolumeSlider::OnPointerDown(PointerEventData& eventData) { SetFromPointer(eventData); }

void VolumeSlider::OnDrag(PointerEventData& eventData) { SetFromPointer(eventData); }

void VolumeSlider::SetFromPointer(const PointerEventData& eventData) {
    const auto* rect = GetComponent<RectTransform>();
    Vector2 local;
    if (!rect || !rect->ScreenPointToLocalPoint(eventData.position, local)) return;
    const Vector4 r = rect->rect();
    if (r.z <= 0.f) return;
    // With a left edge of -100 and a width of 200, a pointer at 50 gives 0.75.
    SetValue((local.x - r.x) / r.z);
}

void VolumeSlider::StepUp() { Step(kStep); }

void VolumeSlider::StepDown() { Step(-kStep); }

// From 0.34, a step up rounds 4.4 to 4 and lands on 0.4.
void VolumeSlider::Step(float by) {
    // Steps land on whole tenths, whatever a drag left behind.
    SetValue(std::round((value_ + by) / kStep) * kStep);
    // The click is heard at the effects' new level.
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
}

void VolumeSlider::SetValue(float value) {
    // Checked first because std::clamp would let NaN through.
    if (!std::isfinite(value)) return;
    value_ = std::clamp(value, 0.f, 1.f);
    SoundLevels::SetVolume(bus, value_);
    Show();
}

void VolumeSlider::Show() {
    if (Image* bar = fill.get()) bar->fillAmount(value_);
    if (Text* text = readout.get()) text->text(std::to_string(static_cast<int>(std::lround(value_ * 100.f))) + "%");
}
