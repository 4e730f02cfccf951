#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

// A sprite or a solid colour in a rectangle; can be partly filled (health bars, timers).
class Image : public Graphic {
public:
    // Sliced keeps the sprite's borders at their size and stretches the middle (panels).
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    const Sprite& sprite() const { return sprite_; }
    void sprite(Sprite s) { sprite_ = std::move(s); }

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float v) { fillAmount_ = math::Clamp01(v); }
    bool preserveAspect = false;
    bool fillCenter = true;  // sliced: draw the middle part

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Paint(const RectTransform::Layout& layout, PaintContext& ctx) override;

    // The part of a screen rectangle the sprite covers once the aspect is kept.
    Vector4 FitRect(Vector4 screenRect) const;

private:
    void PaintSliced(const RectTransform::Layout& layout, const Vector4& rect, const Vector4& color, PaintContext& ctx);
    Sprite sprite_;
    float fillAmount_ = 1.f;
};

}  // namespace engine
