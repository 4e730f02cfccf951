/*
 * Stretches the chosen part of a texture over the widget's screen rectangle as one quad, without
 * keeping the aspect; with no texture set, the quad is still added.
 */
#include "platform/ui/RawImage.h"

namespace engine {

void RawImage::SetNativeSize() {
    if (!texture) return;
    // Half the width of a 256 by 128 texture gives 128 by 128.
    if (RectTransform* rt = rectTransform()) rt->sizeDelta({texture->width() * uvRect.z, texture->height() * uvRect.w});
}

void RawImage::Paint(const RectTransform::Layout& layout, PaintContext& ctx) {
    const Vector4 color = finalColor(ctx);
    const Vector4 r = layout.screenRect();
    if (color.w <= 0.f || r.z <= 0.f || r.w <= 0.f) return;
    Quad2D q;
    q.position = {r.x, r.y};
    q.size = {r.z, r.w};
    q.texture = texture;
    q.uvMin = {uvRect.x, uvRect.y};
    q.uvMax = {uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    q.color = color;
    Decorate(q, ctx);
    ctx.list->Add(std::move(q));
}

}  // namespace engine
