/*
 * Turns presses and drags on a ring-and-square widget into a hue, saturation and value, and
 * announces the resulting RGB colour through static events. A press decides which region owns the
 * gesture, and drags go on editing that region until release, even when the pointer leaves it.
 * Edits end in ApplyColor, which updates the display before raising onColorChanged. Presses and
 * drags are ignored while the image lacks a material with the picker shader.
 */
#include "garage/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "garage/ColorPickerShader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

Vector4 ColorPicker::HSVToRGB(float hue, float sat, float val) {
    // Hue counts in turns and wraps, so 1.25 and -0.75 both become 0.25.
    hue = hue - std::floor(hue);
    const float c = val * sat;
    const float hp = hue * 6.f;
    const float x = c * (1.f - std::abs(std::fmod(hp, 2.f) - 1.f));
    Vector3 rgb{0.f};
    // Each sixth of the turn has its own order of channels. Hue 0.25 at full saturation and value
    // gives hp 1.5, c 1 and x 0.5, so sector 1 yields (0.5, 1, 0). The modulo catches a tiny
    // negative hue that rounds up to exactly 1 when wrapped.
    switch (static_cast<int>(hp) % 6) {
        case 0: rgb = {c, x, 0.f}; break;
        case 1: rgb = {x, c, 0.f}; break;
        case 2: rgb = {0.f, c, x}; break;
        case 3: rgb = {0.f, x, c}; break;
        case 4: rgb = {x, 0.f, c}; break;
        default: rgb = {c, 0.f, x}; break;
    }
    const float m = val - c;
    return {rgb.x + m, rgb.y + m, rgb.z + m, 1.f};
}

Vector3 ColorPicker::RGBToHSV(const Vector4& rgb) {
    const float r = math::Clamp01(rgb.x), g = math::Clamp01(rgb.y), b = math::Clamp01(rgb.z);
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    float hue = 0.f;
    // A grey has no spread between channels, so the division is skipped and hue stays 0.
    if (d > 0.f) {
        if (mx == r)
            hue = std::fmod((g - b) / d, 6.f);
        else if (mx == g)
            hue = (b - r) / d + 2.f;
        else
            hue = (r - g) / d + 4.f;
        hue /= 6.f;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5, then -0.083 of a turn,
        // which wraps to 0.917.
        if (hue < 0.f) hue += 1.f;
    }
    return {hue, mx > 0.f ? d / mx : 0.f, mx};
}

Vector4 ColorPicker::color() const { return HSVToRGB(h, s, v); }

void ColorPicker::color(const Vector4& rgb) {
    const Vector3 hsv = RGBToHSV(rgb);
    h = hsv.x;
    s = hsv.y;
    v = hsv.z;
    // Setting a colour from code raises onColorChanged too, so listeners hear it just like a
    // player's pick.
    ApplyColor();
}

bool ColorPicker::IsShaderValid() const {
    return image && image->material() && image->material()->shaderName() == colorPickerShaderName;
}

void ColorPicker::Awake() {
    rectTransform = GetComponent<RectTransform>();
    image = GetComponent<Image>();
    h = s = v = 1.f;
    if (IsShaderValid()) {
        // Waking up is not a choice of colour: nothing is painted until the player picks.
        ShowColor();
        return;
    }
    Log::Warning("Color picker requires image material with UI/ColorPicker shader.");
    if (colorPickerShader == colorPickerShaderName) {
        generatedMaterial = ColorPickerShader::CreateMaterial();
        generatedMaterial->transient = true;
    } else if (!colorPickerShader.empty()) {
        Log::Warning("Color picker: unknown shader '" + colorPickerShader + "'; no material made");
    }
    if (image) image->material(generatedMaterial);
}

void ColorPicker::Update() {
    if (!IsShaderValid() || !rectTransform) return;
    const Vector4 r = rectTransform->rect();
    // A rect without height keeps the last ratio instead of dividing by zero.
    if (r.w != 0.f) image->material()->SetFloat(_AspectRatio, r.z / r.w);
}

void ColorPicker::OnDestroy() {
    if (!generatedMaterial) return;
    // The image gives up its material only if it still holds the one made here; a material
    // assigned since then stays.
    if (image && image->material() == generatedMaterial) image->material(nullptr);
    generatedMaterial.reset();
}

Vector2 ColorPicker::GetRelativePosition(const PointerEventData& eventData) const {
    if (!rectTransform) return Vector2(0.f);
    const Vector4 r = rectTransform->rect();
    const float side = std::min(r.z, r.w);
    if (side <= 0.f) return Vector2(0.f);
    // Centres the square in the rect. With x from -150, width 300 and height 200, side is 200 and
    // left is -100, so a local x of 50 becomes 150 / 200 - 0.5 = 0.25.
    const float left = r.x + (r.z - side) * 0.5f;
    const float bottom = r.y + (r.w - side) * 0.5f;
    // The local point is taken through the frame the press was handled in; our canvases
    // map screen to local the same way whichever camera shows them.
    Vector2 local{0.f};
    if (!rectTransform->ScreenPointToLocalPoint(eventData.position, local)) return Vector2(0.f);
    return {(local.x - left) / side - 0.5f, (local.y - bottom) / side - 0.5f};
}

void ColorPicker::SetHue(Vector2 p) {
    // atan2 gives -0.5 to 0.5 of a turn; adding one turn before fmod makes it non-negative.
    // Straight down is -0.25 and becomes 0.75.
    h = std::fmod(std::atan2(p.y, p.x) * recip2Pi + 1.f, 1.f);
    ApplyColor();
}

void ColorPicker::SetSaturationValue(Vector2 p) {
    const float b = image->material()->GetFloat(_SVSquareSize);
    // A square without size has no range to map the pointer into, so the colour is left alone.
    if (b <= 0.f) return;
    // With b at 0.25, p.x of 0.125 gives a saturation of 0.75. A drag past the edge holds at 0 or
    // 1.
    s = math::Clamp01(math::InverseLerp(-b, b, p.x));
    v = math::Clamp01(math::InverseLerp(-b, b, p.y));
    ApplyColor();
}

void ColorPicker::OnPointerDown(PointerEventData& eventData) {
    if (!IsShaderValid()) return;
    const Vector2 p = GetRelativePosition(eventData);
    const float r = glm::length(p);
    const float inner = image->material()->GetFloat(_HueCircleInner);
    const float b = image->material()->GetFloat(_SVSquareSize);
    // With ring radius 0.4 and half-side 0.25 the square's corners lie about 0.354 from the
    // centre, so the two regions don't overlap. A press in the gap between them edits nothing.
    if (r < 0.5f && r > inner) {
        pointerDownLocation = PointerDownLocation::HueCircle;
        SetHue(p);
    } else if (p.x >= -b && p.x <= b && p.y >= -b && p.y <= b) {
        pointerDownLocation = PointerDownLocation::SVSquare;
        SetSaturationValue(p);
    }
    // Raised after the edit, so it carries the picked colour and follows onColorChanged. A press
    // that hit neither region raises it as well.
    onColorChangedStarted.Raise(color());
}

void ColorPicker::OnDrag(PointerEventData& eventData) {
    if (!IsShaderValid()) return;
    const Vector2 p = GetRelativePosition(eventData);
    switch (pointerDownLocation) {
        case PointerDownLocation::HueCircle: SetHue(p); break;
        case PointerDownLocation::SVSquare: SetSaturationValue(p); break;
        case PointerDownLocation::Outside: break;
    }
}

void ColorPicker::OnPointerUp(PointerEventData&) {
    pointerDownLocation = PointerDownLocation::Outside;
    // Raised without the shader check, so GarageScroller, which pauses on the start event, resumes
    // even if the material changed during the press.
    onColorChangedEnded.Raise(color());
}

void ColorPicker::ShowColor() {
    if (image && image->material()) image->material()->SetVector(_HSV, {h, s, v, 0.f});
}

void ColorPicker::ApplyColor() {
    ShowColor();
    onColorChanged.Raise(color());
}
