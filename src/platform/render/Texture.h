#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace engine {

// An RGBA8 image kept on the CPU (sprites are drawn procedurally into these). The renderer
// uploads it when `version()` changes; headless runs never touch a GPU.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }

    void Resize(int width, int height);
    Vector4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Vector4& rgba);
    void Fill(const Vector4& rgba);
    void MarkChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

    bool linearFiltering = true;
    bool repeat = false;

private:
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
