/*
 * Stores an image as rows of four bytes per pixel and converts to and from 0..1 float colours.
 * Resize and Fill raise the version themselves; SetPixel does not, so code that writes single
 * pixels must call MarkChanged afterwards for the change to be noticed.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) { Resize(width, height); }

void Texture::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The old image is discarded, even when the size stays the same: every byte becomes 0.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    MarkChanged();
}

Vector4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vector4(0.f);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return Vector4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.f;
}

void Texture::SetPixel(int x, int y, const Vector4& rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    for (int k = 0; k < 4; ++k)
        pixels_[i + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(rgba[k], 0.f, 1.f) * 255.f + 0.5f);
}

void Texture::Fill(const Vector4& rgba) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, rgba);
    MarkChanged();
}

}  // namespace engine
