#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A texture shown as it is (video frames, render targets), with a chosen part of it.
class RawImage final : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Vector4 uvRect{0.f, 0.f, 1.f, 1.f};  // x, y, width, height in texture coordinates

    void SetNativeSize();
    void Paint(const RectTransform::Layout& layout, PaintContext& ctx) override;
};

}  // namespace engine
