/*
 * Lays out the driving screen for one truck and keeps it up to date. Build creates a canvas
 * object, hangs the widgets on it and at the end adds a SandboxHud component to that same object,
 * filling it with handles to the parts later calls need. Start then sets the colour picker from
 * the truck's paint and links picker changes to the truck, Update refreshes the speed text, and
 * OnDestroy ends the link. That link runs through a static event of ColorPicker, which does not
 * belong to this HUD, so it has to be undone by hand.
 */
#include "content/SandboxHud.h"

#include <cmath>
#include <string>

#include "audio/SoundManager_Script.h"
#include "content/DriveButton.h"
#include "content/DrivePadBuilder.h"
#include "content/TruckFactory.h"
#include "content/UiKit.h"
#include "garage/ColorPicker.h"
#include "garage/ColorPickerShader.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/SpriteFactory.h"

using namespace engine;
using Pad = DrivingControls::Button;

// Clamps before rounding, so rolling backwards at -3 reads "0 km/h" while 49.6 reads "50 km/h".
std::string SandboxHud::SpeedLabel(float kmh) {
    return std::to_string(static_cast<int>(std::lround(std::max(0.f, kmh)))) + " km/h";
}

SandboxHud& SandboxHud::Build(GameObject& truck, DrivingControls& controls) {
    GameObject& canvasObject = GameObject::Create("HUD");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {1920.f, 1080.f};

    // Title and speed on a dark plate, top left.
    RectTransform& plate =
        UiKit::Widget(canvasObject, "InfoPlate", {0.f, 1.f}, {0.f, 1.f}, {24.f, -24.f}, {640.f, 210.f});
    // The plate is background, so it is taken out of pointer hit tests.
    UiKit::Plate(plate, {0.f, 0.f, 0.f, 0.5f}).raycastTarget = false;
    Text& title = UiKit::Label(canvasObject, "Title", {0.f, 1.f}, {0.f, 1.f}, {kMargin + 8.f, -36.f}, {620.f, 60.f},
                               "KESTREL TRUCKS  SANDBOX", 40, TextAnchor::UpperLeft);
    title.color({1.f, 0.78f, 0.2f, 1.f});
    Text& speed = UiKit::Label(canvasObject, "Speed", {0.f, 1.f}, {0.f, 1.f}, {kMargin + 8.f, -96.f}, {620.f, 120.f},
                               SpeedLabel(0.f), 92, TextAnchor::UpperLeft);
    UiKit::Label(canvasObject, "Hint", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 14.f}, {1100.f, 44.f},
                 "Arrows / WASD drive    Space handbrake    Esc quits", 28, TextAnchor::LowerCenter)
        .color({1.f, 1.f, 1.f, 0.85f});

    // Steering bottom left, pedals bottom right, handbrake above the brake.
    const float s = kButtonSize, gap = 36.f, low = kMargin + s * 0.5f;
    const Vector4 steerBlue{0.22f, 0.42f, 0.78f, 0.9f};
    // The array starts uninitialised and the loop near the end reads kButtonCount slots, so each
    // slot must be assigned before that loop runs. Adding a driving button means adding a pad here
    // too.
    DriveButton* pads[DrivingControls::kButtonCount];
    // Offsets are worked out for pad centres. kMargin + s * 0.5 is 135, which keeps a 190 unit pad
    // 40 units from the edge; the second pad sits at 40 + 285 + 36 = 361, leaving a 36 unit gap
    // between the two.
    pads[0] = &DrivePadBuilder::Make(canvasObject, controls, Pad::Gas, "GasButton", {1.f, 0.f},
                                     {-(kMargin + s * 0.5f), low}, s, {0.2f, 0.72f, 0.3f, 0.9f},
                                     SpriteFactory::Arrow(96, SpriteFactory::Direction::Up), nullptr);
    pads[1] = &DrivePadBuilder::Make(canvasObject, controls, Pad::Brake, "BrakeButton", {1.f, 0.f},
                                     {-(kMargin + s * 1.5f + gap), low}, s, {0.85f, 0.22f, 0.18f, 0.9f},
                                     SpriteFactory::Arrow(96, SpriteFactory::Direction::Down), nullptr);
    pads[2] =
        &DrivePadBuilder::Make(canvasObject, controls, Pad::Left, "LeftButton", {0.f, 0.f}, {kMargin + s * 0.5f, low},
                               s, steerBlue, SpriteFactory::Arrow(96, SpriteFactory::Direction::Left), nullptr);
    pads[3] = &DrivePadBuilder::Make(canvasObject, controls, Pad::Right, "RightButton", {0.f, 0.f},
                                     {kMargin + s * 1.5f + gap, low}, s, steerBlue,
                                     SpriteFactory::Arrow(96, SpriteFactory::Direction::Right), nullptr);
    // Same column as the brake but 0.8 of its size. Its centre is at 135 + 95 + 36 + 76 = 342, so
    // its lower edge, 266, is one gap above the brake's top at 230.
    pads[4] = &DrivePadBuilder::Make(canvasObject, controls, Pad::Handbrake, "HandbrakeButton", {1.f, 0.f},
                                     {-(kMargin + s * 1.5f + gap), low + s * 0.5f + gap + s * 0.4f}, s * 0.8f,
                                     {0.95f, 0.62f, 0.1f, 0.9f}, nullptr, "HAND\nBRAKE");

    // The paint button, top right above the radar, and its panel (hidden until asked).
    RectTransform& toggleRt =
        UiKit::Widget(canvasObject, "PaintButton", {1.f, 1.f}, {1.f, 1.f}, {-kMargin, -36.f}, {260.f, 96.f});
    UiKit::Plate(toggleRt, {0.9f, 0.45f, 0.08f, 0.95f});
    auto& toggle = toggleRt.gameObject().AddComponent<Button>();
    UiKit::Label(toggleRt.gameObject(), "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 96.f}, "PAINT", 40,
                 TextAnchor::MiddleCenter);

    // On the left, between the plate and the steering pads, so the truck stays in view.
    RectTransform& panel =
        UiKit::Widget(canvasObject, "PaintPanel", {0.f, 0.5f}, {0.f, 0.5f}, {24.f, 10.f}, {480.f, 540.f});
    UiKit::Plate(panel, {0.06f, 0.07f, 0.09f, 0.85f});
    UiKit::Label(panel.gameObject(), "Caption", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -12.f}, {460.f, 56.f},
                 "Paint your truck", 34, TextAnchor::UpperCenter);
    RectTransform& pickerRt =
        UiKit::Widget(panel.gameObject(), "ColorPicker", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 22.f}, {440.f, 440.f});
    UiKit::ImageOn(pickerRt, SpriteFactory::WhitePixel()).material(ColorPickerShader::CreateMaterial(0.4f, 0.3f));
    auto& picker = pickerRt.gameObject().AddComponent<ColorPicker>();

    auto& hud = canvasObject.AddComponent<SandboxHud>();
    hud.player = truck;
    hud.vehicle = truck.GetComponent<VehicleController>();
    hud.title = title;
    hud.speedText = speed;
    hud.paintToggle = toggle;
    hud.paintPanel = panel.gameObject();
    hud.picker = picker;
    for (int i = 0; i < DrivingControls::kButtonCount; ++i) hud.buttons_[i] = pads[i];
    // The listener keeps a handle and checks it on each click; a bare reference could outlive the
    // HUD.
    toggle.onClick.Subscribe([self = Handle<SandboxHud>(hud)]() {
        if (SandboxHud* h = self.get()) h->TogglePaintPanel();
    });
    return hud;
}

// Compares the button each pad reports, not its slot number, so the order in which Build fills the
// slots doesn't matter. Gives null when no live pad matches.
DriveButton* SandboxHud::driveButton(DrivingControls::Button button) const {
    for (const auto& b : buttons_)
        if (b && b->button() == button) return b.get();
    return nullptr;
}

void SandboxHud::Start() {
    // The picker wakes up on pure red; it is put on the truck's paint before the truck
    // listens, and the panel hides only now so the picker has woken while it was shown.
    ColorPicker* p = picker.get();
    GameObject* truck = player.get();
    if (p && truck)
        if (auto material = TruckFactory::PaintMaterial(*truck)) p->color(material->color());
    // The event is static, so a change made by another ColorPicker would paint this truck as well.
    // The truck is looked up when the event fires, and nothing is painted once the HUD or the
    // player is gone.
    colorSubscription_ = ColorPicker::onColorChanged.Subscribe([self = Handle<SandboxHud>(this)](Vector4 color) {
        SandboxHud* hud = self.get();
        if (GameObject* target = hud ? hud->player.get() : nullptr) TruckFactory::Paint(*target, color);
    });
    subscribed_ = true;
    if (GameObject* panel = paintPanel.get()) panel->SetActive(false);
}

void SandboxHud::OnDestroy() {
    // Without the flag, a HUD destroyed before its Start would pass a default id that it never got
    // from Subscribe.
    if (subscribed_) ColorPicker::onColorChanged.Unsubscribe(colorSubscription_);
    subscribed_ = false;
}

void SandboxHud::Update() {
    Text* text = speedText.get();
    const VehicleController* vc = vehicle.get();
    if (!text || !vc) return;
    const int kmh = static_cast<int>(std::lround(vc->speed()));
    // The text is rebuilt only when the rounded speed changes: 49.6 and 50.3 both round to 50 and
    // cost nothing. shownSpeed_ starts at -1, so a first reading of 0 still gets written.
    if (kmh == shownSpeed_) return;
    shownSpeed_ = kmh;
    text->text(SpeedLabel(vc->speed()));
}

// Flips the panel's own active flag, so no separate open state has to be kept in step. The click
// sound is skipped when there is no sound manager.
void SandboxHud::TogglePaintPanel() {
    if (auto* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
    if (GameObject* panel = paintPanel.get()) panel->SetActive(!panel->activeSelf());
}
