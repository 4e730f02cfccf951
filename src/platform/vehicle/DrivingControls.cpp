/*
 * Keeps a flag per held button and turns the flags into controller inputs once per Update. Press
 * and Release change the flags, and Feed then eases steer_ towards the held direction and writes
 * gas, brake, handbrake and steering to the bound controller, skipping one that is AI-driven.
 * Start looks for a truck only when nothing was bound before it, and switching trucks or unbinding
 * zeroes the inputs of the controller let go.
 */
#include "platform/vehicle/DrivingControls.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

VehicleController* DrivingControls::vehicle() const { return vehicle_.get(); }

void DrivingControls::Press(Button button) {
    if (!Known(button)) {
        Log::Warning("DrivingControls: ignoring a press of an unknown button");
        return;
    }
    // Set before the event goes out, so a handler that asks IsPressed already sees the button
    // held.
    pressed_[Index(button)] = true;
    onPress.Raise(button);
}

void DrivingControls::Release(Button button) {
    if (!Known(button)) {
        Log::Warning("DrivingControls: ignoring a release of an unknown button");
        return;
    }
    pressed_[Index(button)] = false;
}

void DrivingControls::ReleaseAll() { pressed_.fill(false); }

void DrivingControls::ClearInputs(VehicleController& controller) {
    controller.gasInput(0.f);
    controller.brakeInput(0.f);
    controller.steerInput(0.f);
    controller.handbrakeInput(0.f);
}

void DrivingControls::Bind(VehicleController& controller) {
    // Binding the same controller again leaves its current inputs untouched.
    if (VehicleController* old = vehicle_.get(); old && old != &controller) ClearInputs(*old);
    vehicle_ = Handle<VehicleController>(controller);
    if (controller.aiControlled())
        Log::Warning("DrivingControls: '" + controller.name() + "' is AI-driven; the buttons leave it alone");
}

void DrivingControls::Unbind() {
    if (VehicleController* old = vehicle_.get()) ClearInputs(*old);
    vehicle_.Reset();
}

bool DrivingControls::GetVehicles() {
    GameObject* car = playerCarSource ? playerCarSource() : GameObject::FindWithTag("Player");
    if (!car) {
        Log::Warning("DrivingControls: no player truck to bind the driving buttons to");
        return false;
    }
    VehicleController* controller = car->GetComponentInChildren<VehicleController>(true);
    if (!controller) {
        Log::Warning("DrivingControls: the player truck '" + car->name() + "' has no vehicle controller");
        return false;
    }
    Bind(*controller);
    return true;
}

void DrivingControls::Start() {
    if (!vehicle_) GetVehicles();
}

void DrivingControls::Update() { Feed(Time::unscaledDeltaTime()); }

void DrivingControls::Feed(float dt) {
    // Left and Right held together cancel out to 0, so the wheels return to centre.
    const float target = (IsPressed(Button::Right) ? 1.f : 0.f) - (IsPressed(Button::Left) ? 1.f : 0.f);
    // Towards full lock at steerSpeed; back towards (or through) centre at the faster rate.
    const bool returning = std::abs(target) < std::abs(steer_) || target * steer_ < 0.f;
    // With steer_ at 0.5 and Left held, the target is -1 and the product -0.5, so it moves at 6
    // per second until past centre, then at 4.
    const float rate = returning ? steerReturnSpeed : steerSpeed;
    steer_ = math::MoveTowards(steer_, target, rate * dt);

    // steer_ has already been eased by here, so it keeps following the buttons even with no truck
    // to drive.
    VehicleController* controller = vehicle_.get();
    if (!controller || controller->aiControlled()) return;
    controller->gasInput(IsPressed(Button::Gas) ? 1.f : 0.f);
    controller->brakeInput(IsPressed(Button::Brake) ? 1.f : 0.f);
    controller->handbrakeInput(IsPressed(Button::Handbrake) ? 1.f : 0.f);
    controller->steerInput(steer_);
}

void DrivingControls::OnDisable() {
    ReleaseAll();
    // Zeroed outright, not eased.
    steer_ = 0.f;
    if (VehicleController* controller = vehicle_.get(); controller && !controller->aiControlled())
        ClearInputs(*controller);
}

}  // namespace engine
