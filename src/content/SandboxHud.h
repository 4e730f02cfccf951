#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/vehicle/DrivingControls.h"
// DrivingControls keeps a handle to the controller, which needs its full type.
#include "platform/vehicle/VehicleController.h"

namespace engine {
class Button;
class GameObject;
class Text;
class VehicleController;
}  // namespace engine
class ColorPicker;
class DriveButton;

// The sandbox's screen: a title, the speed, the five driving buttons and a paint panel
// whose colour goes onto the player's truck. Lives on the canvas it builds.
class SandboxHud : public engine::Component {
public:
    // Builds the canvas and every widget for this truck and its driving controls.
    static SandboxHud& Build(engine::GameObject& player, engine::DrivingControls& controls);

    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::VehicleController> vehicle;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> speedText;
    engine::Handle<engine::Button> paintToggle;
    engine::Handle<engine::GameObject> paintPanel;
    engine::Handle<ColorPicker> picker;

    DriveButton* driveButton(engine::DrivingControls::Button button) const;
    static std::string SpeedLabel(float kmh);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Shows or hides the paint panel (the toggle button does this).
    void TogglePaintPanel();

    // Reference layout, in canvas units of a 1920 x 1080 screen.
    static constexpr float kButtonSize = 190.f;
    static constexpr float kMargin = 40.f;

private:
    engine::Handle<DriveButton> buttons_[engine::DrivingControls::kButtonCount];
    engine::Event<engine::Vector4>::Id colorSubscription_{};
    bool subscribed_ = false;
    int shownSpeed_ = -1;
};
