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

    // Places the glyphs of `lines` in a box of `boxSize` (y down, origin at the box's top
    // left, the units of the font size): each line aligned by `column` (0 left, 1 centre,
    // 2 right), the block of all lines by `row` (0 top, 1 middle, 2 bottom). Only the first
    // `lineLimit` lines are placed. `place(glyph, topLeft, size)` receives each visible glyph.
    template <class Lines, class Place>
    void PlaceGlyphs(const Lines& lines, float fontSize, float lineAdvance, Vector2 boxSize, int column, int row,
                     std::size_t lineLimit, Place&& place) const {
        const float total = static_cast<float>(lines.size()) * lineAdvance;
        const float top = row == 0 ? 0.f : row == 1 ? (boxSize.y - total) * 0.5f : boxSize.y - total;
        const float k = fontSize / bakeHeight_;
        for (std::size_t li = 0; li < lines.size() && li < lineLimit; ++li) {
            const float w = MeasureWidth(lines[li], fontSize);
            float x = column == 0 ? 0.f : column == 1 ? (boxSize.x - w) * 0.5f : boxSize.x - w;
            const float y = top + static_cast<float>(li) * lineAdvance;
            for (std::uint32_t cp : DecodeUtf8(lines[li])) {
                const Glyph& g = GetGlyph(cp);
                if (g.size.x > 0.f && g.size.y > 0.f)
                    place(g, Vector2(x + g.offset.x * k, y + g.offset.y * k), g.size * k);
                x += g.advance * k;
            }
        }
    }

private:
    static constexpr std::uint32_t kFirst = 32, kCount = 224;  // ASCII and Latin-1
    float bakeHeight_ = 40.f;
    float ascent_ = 0.8f;
    float lineHeight_ = 1.2f;
    std::vector<Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
};

}  // namespace engine
