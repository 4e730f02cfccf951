/*
 * Turns pointer events into a press and a release of one DrivingControls button. held_ remembers
 * the press, so lifting the finger or disabling the button releases it once, whichever comes
 * first.
 */
#include "content/DriveButton.h"

#include "audio/SoundManager_Script.h"

void DriveButton::OnPointerDown(engine::PointerEventData&) {
    held_ = true;
    if (auto* controls = controls_.get()) controls->Press(button_);
    if (auto* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
}

void DriveButton::OnPointerUp(engine::PointerEventData&) {
    if (!held_) return;
    held_ = false;
    if (auto* controls = controls_.get()) controls->Release(button_);
}

void DriveButton::OnDisable() {
    if (!held_) return;
    held_ = false;
    if (auto* controls = controls_.get()) controls->Release(button_);
}
