#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A plain text label in a rectangle: size, alignment, colour, wrapping and best fit.
class Text final : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text();

    const std::string& text() const { return text_; }
    void text(std::string value) { text_ = std::move(value); }
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.f;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    std::shared_ptr<Font> font;

    // Lines after wrapping to a width (canvas units) at a font size.
    std::vector<std::string> WrapLines(float width, float size) const;
    // Width and height the text needs at its font size without wrapping.
    Vector2 preferredSize() const;
    // Font size actually used in a rectangle of the given size (best fit applied).
    int EffectiveFontSize(Vector2 rectSize) const;

    void Paint(const RectTransform::Layout& layout, PaintContext& ctx) override;
    // Layouts made so far: one per change of the text, font, size, settings or rectangle.
    int layoutCount() const { return layoutCount_; }

private:
    // The glyphs of the last layout, in the rectangle's own units, and what it was made for.
    struct LaidOut {
        struct Glyph {
            Vector2 uvMin, uvMax, topLeft, size;
        };
        bool valid = false;
        std::string text;
        const Font* font = nullptr;
        std::uint64_t atlasVersion = 0;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalOverflow horizontal = HorizontalOverflow::Wrap;
        VerticalOverflow vertical = VerticalOverflow::Truncate;
        float lineSpacing = 1.f;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        Vector2 rectSize{0.f};
        std::vector<Glyph> glyphs;
        bool Matches(const Text& text, Vector2 rect) const;
    };
    void Layout(Vector2 rectSize);
    bool Fits(Vector2 rectSize, float size) const;
    std::string text_;
    LaidOut laidOut_;
    int layoutCount_ = 0;
};

}  // namespace engine
