#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

// Drawing sprites in code: an antialiased raster that blends shapes into a texture, and the
// shape tests the game's sprites are made of. What the sprites show is the game's business.
namespace engine::sprite {

inline constexpr float kPi = 3.14159265358979f;

// Shapes are tested in unit coordinates (0..1 across the texture, y down) with 4x4
// supersampling for smooth edges; each shape is blended over what is already there.
class Raster {
public:
    Raster(int w, int h, const char* name) : tex_(std::make_shared<Texture>(std::max(1, w), std::max(1, h), name)) {}

    template <class Inside>
    void Shape(const Inside& inside, const Vector4& color) {
        const int w = tex_->width(), h = tex_->height();
        const float aspect = float(w) / float(h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        // Unit square on the shorter side, so circles stay round on wide textures.
                        Vector2 p{(x + (sx + 0.5f) / 4.f) / w, (y + (sy + 0.5f) / 4.f) / h};
                        if (aspect > 1.f) p.x = 0.5f + (p.x - 0.5f) * aspect;
                        if (aspect < 1.f) p.y = 0.5f + (p.y - 0.5f) / aspect;
                        hits += inside(p) ? 1 : 0;
                    }
                if (!hits) continue;
                Blend(x, y, color, hits / 16.f);
            }
    }
    std::shared_ptr<Texture> Done() {
        tex_->MarkChanged();
        return tex_;
    }

private:
    void Blend(int x, int y, const Vector4& c, float coverage) {
        const Vector4 dst = tex_->GetPixel(x, y);
        const float a = c.w * coverage;
        const float outA = a + dst.w * (1.f - a);
        Vector4 out{0.f};
        if (outA > 0.f) {
            const Vector3 rgb = (Vector3(c) * a + Vector3(dst) * dst.w * (1.f - a)) / outA;
            out = Vector4(rgb, outA);
        }
        tex_->SetPixel(x, y, out);
    }
    std::shared_ptr<Texture> tex_;
};

inline bool InCircle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) <= r; }
inline bool InRing(Vector2 p, Vector2 c, float r0, float r1) {
    const float d = glm::length(p - c);
    return d >= r0 && d <= r1;
}
inline bool InRect(Vector2 p, float x0, float y0, float x1, float y1) {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}
inline bool InRoundedRect(Vector2 p, float x0, float y0, float x1, float y1, float r) {
    if (!InRect(p, x0, y0, x1, y1)) return false;
    const Vector2 q{std::clamp(p.x, x0 + r, x1 - r), std::clamp(p.y, y0 + r, y1 - r)};
    return glm::length(p - q) <= r;
}
inline bool InPolygon(Vector2 p, const Vector2* poly, std::size_t n) {
    bool in = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
inline bool InPolygon(Vector2 p, const std::vector<Vector2>& poly) { return InPolygon(p, poly.data(), poly.size()); }
// Shapes test every sample against literal corner lists: taking them as an initializer list
// keeps each test from building a vector.
inline bool InPolygon(Vector2 p, std::initializer_list<Vector2> poly) {
    return InPolygon(p, poly.begin(), poly.size());
}
inline bool NearSegment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.f, 1.f);
    return glm::length(p - (a + ab * t)) <= halfWidth;
}
// Angle of p about c in degrees, 0 to the right, growing clockwise on screen.
inline float AngleOf(Vector2 p, Vector2 c) {
    float a = std::atan2(p.y - c.y, p.x - c.x) * 180.f / kPi;
    return a < 0.f ? a + 360.f : a;
}
inline std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2.f + i * kPi / 5.f;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

}  // namespace engine::sprite
