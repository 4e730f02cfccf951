#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// A PNG file decoded to 8-bit RGBA, rows from the top: what the screenshot tests and the
// contact-sheet tool read.
class PngPicture {
public:
    // The decoded picture; absent when the file is missing or not a PNG.
    static std::optional<PngPicture> Load(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    // Four bytes per pixel, width() pixels a row.
    const unsigned char* data() const { return rgba_.data(); }

private:
    std::vector<unsigned char> rgba_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
