#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMaterial.h"

namespace engine {

// A widget that paints into the rectangle of its RectTransform and can take pointer events.
class Graphic : public Component {
public:
    struct PaintContext {
        DrawList2D* list = nullptr;
        float alpha = 1.f;                   // canvas groups above
        Vector4 clip{0.f, 0.f, -1.f, -1.f};  // pixels; width < 0 = none
    };

    Vector4 color() const { return color_; }
    void color(const Vector4& c) { color_ = c; }
    // Tint laid over the colour by a button's state (pressed, disabled).
    Vector4 tint() const { return tint_; }
    void tint(const Vector4& c) { tint_ = c; }
    bool raycastTarget = true;

    const std::shared_ptr<UIMaterial>& material() const { return material_; }
    void material(std::shared_ptr<UIMaterial> m) { material_ = std::move(m); }

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    virtual void Paint(const RectTransform::Layout& layout, PaintContext& ctx) = 0;

    // Whether a screen point hits this graphic, given its rectangle already contains it.
    virtual bool HitTest(const RectTransform::Layout&, Vector2) const { return true; }

protected:
    Vector4 finalColor(const PaintContext& ctx) const {
        Vector4 c = color_ * tint_;
        c.w *= ctx.alpha;
        return c;
    }
    // Fills a quad's clip and shader from the context and the material.
    void Decorate(Quad2D& q, const PaintContext& ctx) const;

private:
    Vector4 color_{1.f};
    Vector4 tint_{1.f};
    std::shared_ptr<UIMaterial> material_;
};

}  // namespace engine
