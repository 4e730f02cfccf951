#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UIShaders.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) rt->sizeDelta(sprite_.size());
}

Vector4 Image::FitRect(Vector4 r) const {
    if (!preserveAspect || !sprite_) return r;
    const Vector2 s = sprite_.size();
    if (s.x <= 0.f || s.y <= 0.f || r.z <= 0.f || r.w <= 0.f) return r;
    const float spriteAspect = s.x / s.y;
    if (r.z / r.w > spriteAspect) {
        const float w = r.w * spriteAspect;
        return {r.x + (r.z - w) * 0.5f, r.y, w, r.w};
    }
    const float h = r.z / spriteAspect;
    return {r.x, r.y + (r.w - h) * 0.5f, r.z, h};
}

void Image::Paint(const RectTransform::Layout& layout, PaintContext& ctx) {
    const Vector4 color = finalColor(ctx);
    if (color.w <= 0.f) return;
    Vector4 r = FitRect(layout.screenRect());
    if (r.z <= 0.f || r.w <= 0.f) return;
    Quad2D q;
    q.texture = sprite_.texture;
    q.uvMin = sprite_.uvMin();
    q.uvMax = sprite_.uvMax();
    q.color = color;
    if (type == Type::Filled) {
        if (fillAmount_ <= 0.f) return;
        const float f = fillAmount_;
        switch (fillMethod) {
            case FillMethod::Horizontal: {
                const float w = r.z * f;
                const float uw = (q.uvMax.x - q.uvMin.x) * f;
                if (fillOrigin == Right) {
                    r.x += r.z - w;
                    q.uvMin.x = q.uvMax.x - uw;
                } else {
                    q.uvMax.x = q.uvMin.x + uw;
                }
                r.z = w;
                break;
            }
            case FillMethod::Vertical: {
                // Screen y grows downwards and so do texture rows.
                const float h = r.w * f;
                const float uh = (q.uvMax.y - q.uvMin.y) * f;
                if (fillOrigin == Top) {
                    q.uvMax.y = q.uvMin.y + uh;
                } else {
                    r.y += r.w - h;
                    q.uvMin.y = q.uvMax.y - uh;
                }
                r.w = h;
                break;
            }
            case FillMethod::Radial360:
                // A wedge is not a rectangle: the radial shader cuts it per pixel.
                q.shader = UIShaders::kRadialFillName;
                q.shaderParams = {f, static_cast<float>(fillOrigin), fillClockwise ? 1.f : 0.f, 0.f};
                break;
        }
    }
    q.position = {r.x, r.y};
    q.size = {r.z, r.w};
    Decorate(q, ctx);
    ctx.list->Add(q);
}

}  // namespace engine
