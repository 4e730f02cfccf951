#pragma once

#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace engine {

// A picture: a texture and the part of it to show, in texture pixels from its top-left
// corner. A zero-sized rect means the whole texture.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Vector4 rect{0.f};  // x, y, width, height
    // Edges kept unstretched when the image is sliced: left, bottom, right, top, in pixels.
    Vector4 border{0.f};

    Sprite() = default;
    Sprite(std::shared_ptr<Texture> t) : texture(std::move(t)) {}
    Sprite(std::shared_ptr<Texture> t, Vector4 r) : texture(std::move(t)), rect(r) {}

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Sprite& other) const {
        return texture == other.texture && rect == other.rect && border == other.border;
    }

    Vector4 pixelRect() const {
        if (!texture) return Vector4(0.f);
        if (rect.z > 0.f && rect.w > 0.f) return rect;
        return {0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    Vector2 size() const {
        const Vector4 r = pixelRect();
        return {r.z, r.w};
    }
    // Texture coordinates of the rect, (0, 0) at the texture's top-left.
    Vector2 uvMin() const {
        if (!texture || texture->width() == 0 || texture->height() == 0) return Vector2(0.f);
        const Vector4 r = pixelRect();
        return {r.x / texture->width(), r.y / texture->height()};
    }
    Vector2 uvMax() const {
        if (!texture || texture->width() == 0 || texture->height() == 0) return Vector2(1.f);
        const Vector4 r = pixelRect();
        return {(r.x + r.z) / texture->width(), (r.y + r.w) / texture->height()};
    }
};

}  // namespace engine
