#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMaterial.h"

enum class PointerDownLocation { HueCircle = 0, SVSquare = 1, Outside = 2 };

// The garage's paint widget: a hue ring around a saturation-value square, drawn by the
// "UI/ColorPicker" shader. Presses and drags pick the colour; every change is announced
// through the static events so the garage can paint the truck as the player picks.
class ColorPicker : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
public:
    // The picker's shader by name; empty means none was assigned.
    explicit ColorPicker(std::string shader = colorPickerShaderName) : colorPickerShader(std::move(shader)) {}

    float h = 1.f, s = 1.f, v = 1.f;
    PointerDownLocation pointerDownLocation = PointerDownLocation::Outside;
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Image> image;
    std::string colorPickerShader;
    std::shared_ptr<engine::UIMaterial> generatedMaterial;

    static constexpr const char* colorPickerShaderName = "UI/ColorPicker";
    static constexpr float recip2Pi = 0.15915494f;
    static inline const int _HSV = engine::UIMaterial::PropertyToID("_HSV");
    static inline const int _AspectRatio = engine::UIMaterial::PropertyToID("_AspectRatio");
    static inline const int _HueCircleInner = engine::UIMaterial::PropertyToID("_HueCircleInner");
    static inline const int _SVSquareSize = engine::UIMaterial::PropertyToID("_SVSquareSize");

    static inline engine::Event<engine::Vector4> onColorChanged;
    static inline engine::Event<engine::Vector4> onColorChangedStarted;
    static inline engine::Event<engine::Vector4> onColorChangedEnded;

    engine::Vector4 color() const;
    void color(const engine::Vector4& rgb);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // The picker's usable state: its image has a material with the picker shader.
    bool IsShaderValid() const;
    // A pointer position relative to the widget's largest centred square (-0.5..0.5 inside).
    engine::Vector2 GetRelativePosition(const engine::PointerEventData& eventData) const;

    static engine::Vector4 HSVToRGB(float h, float s, float v);
    static engine::Vector3 RGBToHSV(const engine::Vector4& rgb);

private:
    // Puts the colour on the picker's own display only.
    void ShowColor();
    void ApplyColor();
    void SetHue(engine::Vector2 position);
    void SetSaturationValue(engine::Vector2 position);
};
