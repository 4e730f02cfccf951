#pragma once

#include <array>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace engine {

class GameObject;
class VehicleController;

// The on-screen driving buttons' logic, independent of any widget: whatever presses them
// (a finger on a button, a key, a gamepad) calls Press and Release, and every frame the held
// buttons become the bound truck's inputs.
class DrivingControls final : public Component {
public:
    enum class Button { Gas, Brake, Left, Right, Handbrake };
    static constexpr int kButtonCount = 5;

    void Press(Button button);
    void Release(Button button);
    // Lets go of every button (a hidden control can never see its finger lift).
    void ReleaseAll();
    // False for a button that is not one of ours.
    bool IsPressed(Button button) const { return Known(button) && pressed_[Index(button)]; }

    // Drives this controller from now on; the previous one gets its inputs cleared.
    void Bind(VehicleController& controller);
    void Unbind();
    VehicleController* vehicle() const;
    // Re-binds to the controller of the player's truck; false (and a log line) when there is
    // none to bind.
    bool GetVehicles();
    // Where GetVehicles finds the player's truck; unset, the object tagged "Player".
    std::function<GameObject*()> playerCarSource;

    // How fast the steering moves towards full lock and back to centre, per second of real
    // time, so a tapped button does not yank the wheels.
    float steerSpeed = 4.0f;
    float steerReturnSpeed = 6.0f;
    float steer() const { return steer_; }

    // Every press, with the button pressed (the HUD releases the truck on the first one).
    Event<Button> onPress;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static int Index(Button b) { return static_cast<int>(b); }
    static bool Known(Button b) { return Index(b) >= 0 && Index(b) < kButtonCount; }
    void Feed(float dt);
    static void ClearInputs(VehicleController& controller);

    std::array<bool, kButtonCount> pressed_{};
    Handle<VehicleController> vehicle_;
    float steer_ = 0.f;
};

}  // namespace engine
