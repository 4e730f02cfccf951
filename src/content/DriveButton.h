#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/vehicle/DrivingControls.h"
// DrivingControls keeps a handle to the controller, which needs its full type.
#include "platform/vehicle/VehicleController.h"

// An on-screen driving button: held down, it holds its DrivingControls button, and every
// press clicks on the sound player. Sits beside a Button, which tints it while held.
class DriveButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    DriveButton(engine::DrivingControls& controls, engine::DrivingControls::Button button)
        : controls_(&controls), button_(button) {}

    engine::DrivingControls::Button button() const { return button_; }
    bool held() const { return held_; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // A hidden button never sees its finger lift.
    void OnDisable() override;

private:
    engine::Handle<engine::DrivingControls> controls_;
    engine::DrivingControls::Button button_;
    bool held_ = false;
};
