#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehicle/DrivingControls.h"
// DrivingControls keeps a handle to the controller, which needs its full type.
#include "platform/vehicle/VehicleController.h"

// Keyboard and gamepad press the same driving buttons a finger would: arrows / WASD / the
// left stick are gas, brake, left and right, Space (gamepad A) the handbrake. Only changes
// are passed on, so a finger on an on-screen button is not let go by an idle keyboard.
// The back key (Escape, gamepad B) leaves the game when quitOnBack is set.
class KeyboardDriving : public engine::Component {
public:
    explicit KeyboardDriving(engine::DrivingControls& controls) : controls_(&controls) {}

    bool quitOnBack = true;
    // How far the stick must lean to count as a press.
    static constexpr float kStickThreshold = 0.5f;

    void Update() override;
    void OnDisable() override;

private:
    engine::Handle<engine::DrivingControls> controls_;
    std::array<bool, engine::DrivingControls::kButtonCount> held_{};
};
