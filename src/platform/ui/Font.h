#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace engine {

// A TrueType face baked once into an atlas texture at one pixel height; text of any size
// is drawn by scaling the baked glyphs.
class Font {
public:
    struct Glyph {
        Vector2 uvMin{0.f}, uvMax{0.f};
        Vector2 offset{0.f};  // top-left of the bitmap from the pen, baked pixels, y down
        Vector2 size{0.f};    // baked pixels
        float advance = 0.f;  // baked pixels
    };

    // DejaVu Sans, loaded on first use; null (with one log line) when it cannot be read.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> Load(const std::string& path, float bakePixelHeight = 40.f);

    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    float bakePixelHeight() const { return bakeHeight_; }
    // Glyph for a code point; unknown ones fall back to '?'.
    const Glyph& GetGlyph(std::uint32_t codePoint) const;
    // Distance from the top of a line to its baseline, per unit of font size.
    float ascent() const { return ascent_; }
    // Line advance per unit of font size.
    float lineHeight() const { return lineHeight_; }
    // Width of one line of text at a font size.
    float MeasureWidth(std::string_view utf8, float fontSize) const;

    static std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8);

private:
    static constexpr std::uint32_t kFirst = 32, kCount = 224;  // ASCII and Latin-1
    float bakeHeight_ = 40.f;
    float ascent_ = 0.8f;
    float lineHeight_ = 1.2f;
    std::vector<Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
};

}  // namespace engine
