#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace engine {

// One screen-space quad: pixels from the top-left corner, rotated about `pivot` (pixels).
// A null texture draws the solid colour. `uvMin`/`uvMax` pick a part of the texture.
struct Quad2D {
    Vector2 position{0.f};  // top-left corner before rotation
    Vector2 size{0.f};
    Vector2 uvMin{0.f, 0.f};
    Vector2 uvMax{1.f, 1.f};
    Vector4 color{1.f};
    float rotationDegrees = 0.f;
    Vector2 pivot{0.f};
    std::shared_ptr<Texture> texture;
    // Clip rectangle in pixels (x, y, width, height); width < 0 = no clipping.
    Vector4 clip{0.f, 0.f, -1.f, -1.f};
    // Optional custom shader by name (e.g. a colour picker's ring); empty = the sprite shader.
    const char* shader = nullptr;
    Vector4 shaderParams{0.f};
};

// What the interface and the immediate-mode layer paint each frame, in order. Built
// headless as well, so tests can inspect what would be drawn.
class DrawList2D {
public:
    void Add(const Quad2D& quad) { quads_.push_back(quad); }
    // Painters hand over the quad they built: no copy of its texture reference.
    void Add(Quad2D&& quad) { quads_.push_back(std::move(quad)); }
    void Clear() { quads_.clear(); }
    const std::vector<Quad2D>& quads() const { return quads_; }

private:
    std::vector<Quad2D> quads_;
};

}  // namespace engine
