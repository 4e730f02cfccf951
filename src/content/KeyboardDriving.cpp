/*
 * Turns the polled state of keys and sticks into single press and release calls on the shared
 * driving buttons. Update compares what is wanted now with held_ and forwards the differences;
 * OnDisable lets go of whatever held_ still marks as down.
 */
#include "content/KeyboardDriving.h"

#include "platform/input/Input.h"
#include "platform/services/DeviceActions.h"

using engine::DrivingControls;
using engine::Input;
using engine::Key;

void KeyboardDriving::Update() {
    if (quitOnBack && Input::backPressed()) engine::DeviceActions::Quit();
    DrivingControls* controls = controls_.get();
    if (!controls) return;
    const float h = Input::horizontal(), v = Input::vertical();
    // The order must follow DrivingControls::Button, because the index is cast to that enum below.
    const std::array<bool, DrivingControls::kButtonCount> wanted{
        v > kStickThreshold,   // gas
        v < -kStickThreshold,  // brake
        h<-kStickThreshold,    // left
          h>
            kStickThreshold,  // right
        Input::GetKey(Key::Space),
    };
    for (int i = 0; i < DrivingControls::kButtonCount; ++i) {
        if (wanted[i] == held_[i]) continue;
        held_[i] = wanted[i];
        const auto button = static_cast<DrivingControls::Button>(i);
        if (wanted[i])
            controls->Press(button);
        else
            controls->Release(button);
    }
}

// Once disabled, Update no longer sees a key come up, so a button held at that moment would stay
// pressed without this.
void KeyboardDriving::OnDisable() {
    DrivingControls* controls = controls_.get();
    for (int i = 0; i < DrivingControls::kButtonCount; ++i) {
        if (held_[i] && controls) controls->Release(static_cast<DrivingControls::Button>(i));
        held_[i] = false;
    }
}
