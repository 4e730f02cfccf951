/*
 * Paints a sprite or plain colour into the widget's screen rectangle. Paint works out the final
 * colour, fits the rectangle to the sprite's aspect if asked, and then picks a route. Sliced
 * sprites with a border go to PaintSliced, which adds up to nine quads; everything else becomes
 * one quad, cut down first when the type is Filled. Each quad passes through Decorate before it
 * joins the context's list.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UIShaders.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite_) return;
    // The size delta equals the size only while the anchors coincide; with anchors apart it is
    // added to the span between them.
    if (RectTransform* rt = rectTransform()) rt->sizeDelta(sprite_.size());
}

Vector4 Image::FitRect(Vector4 r) const {
    if (!preserveAspect || !sprite_) return r;
    const Vector2 s = sprite_.size();
    // Empty sizes come back unchanged, which keeps the divisions below away from zero.
    if (s.x <= 0.f || s.y <= 0.f || r.z <= 0.f || r.w <= 0.f) return r;
    const float spriteAspect = s.x / s.y;
    // A rectangle wider than the sprite keeps its height and is centred sideways: a square sprite
    // in 200 by 100 gets width 100, moved right by 50. Otherwise the width is kept and the height
    // shrinks.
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
    // A sliced image without a sprite or border falls through and is stretched as one quad.
    if (type == Type::Sliced && sprite_ && sprite_.border != Vector4(0.f)) {
        PaintSliced(layout, r, color, ctx);
        return;
    }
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
                // Rectangle and texture range shrink by the same fraction, so the picture is
                // uncovered, not squeezed. With x 100, width 200 and a fill of 0.25 from the
                // right, the quad starts at 250, is 50 wide and shows the last quarter of the
                // range.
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
                // The quad keeps its full size here; the fraction, starting side and direction
                // travel to the shader as numbers.
                q.shaderParams = {f, static_cast<float>(fillOrigin), fillClockwise ? 1.f : 0.f, 0.f};
                break;
        }
    }
    q.position = {r.x, r.y};
    q.size = {r.z, r.w};
    Decorate(q, ctx);
    ctx.list->Add(std::move(q));
}

void Image::PaintSliced(const RectTransform::Layout& layout, const Vector4& r, const Vector4& color,
                        PaintContext& ctx) {
    const Vector4 b = sprite_.border;  // left, bottom, right, top
    // Borders are canvas units (one per sprite pixel), shrunk together when they would overlap.
    const Vector2 k = layout.scale * layout.pixelsPerUnit;
    // A negative scale mirrors the widget, but border widths must stay positive.
    float left = b.x * std::abs(k.x), right = b.z * std::abs(k.x);
    float top = b.w * std::abs(k.y), bottom = b.y * std::abs(k.y);
    // Borders of 30 and 10 in a width of 20 are halved to 15 and 5; the middle column then has no
    // width and is skipped below.
    if (left + right > r.z && left + right > 0.f) {
        const float f = r.z / (left + right);
        left *= f, right *= f;
    }
    if (top + bottom > r.w && top + bottom > 0.f) {
        const float f = r.w / (top + bottom);
        top *= f, bottom *= f;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.z - right, r.x + r.z};
    const float ys[4] = {r.y, r.y + top, r.y + r.w - bottom, r.y + r.w};
    const Vector2 uv0 = sprite_.uvMin(), uv1 = sprite_.uvMax();
    const float tw = static_cast<float>(sprite_.texture->width()), th = static_cast<float>(sprite_.texture->height());
    // The texture is cut at the full border even when the drawn border was shrunk, so a squeezed
    // corner still shows its whole image.
    const float us[4] = {uv0.x, uv0.x + b.x / tw, uv1.x - b.z / tw, uv1.x};
    // Rows run from the top down, so the top border comes first and the bottom one last.
    const float vs[4] = {uv0.y, uv0.y + b.w / th, uv1.y - b.y / th, uv1.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            // A side without a border gives cells of zero size, which need no quad.
            if (w <= 0.f || h <= 0.f) continue;
            Quad2D q;
            q.texture = sprite_.texture;
            q.position = {xs[col], ys[row]};
            q.size = {w, h};
            q.uvMin = {us[col], vs[row]};
            q.uvMax = {us[col + 1], vs[row + 1]};
            q.color = color;
            Decorate(q, ctx);
            ctx.list->Add(std::move(q));
        }
}

}  // namespace engine
