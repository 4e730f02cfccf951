/*
 * Breaks a string into lines, picks a font size and turns the result into textured quads. Paint
 * drives it: it compares the stored layout with the current settings and calls Layout only on a
 * mismatch. Layout asks EffectiveFontSize for the size, which tries candidates through Fits. Fits
 * and Layout both break lines with WrapLines, so the lines measured are the lines drawn. Glyphs
 * are stored in the rectangle's own units and scaled on painting, so moving the label needs no new
 * layout.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

Text::Text() : font(Font::Default()) { color({0.196f, 0.196f, 0.196f, 1.f}); }

namespace {
// Starts with one empty paragraph, so empty text gives one empty line and blank lines survive:
// "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string> SplitParagraphs(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}
}  // namespace

std::vector<std::string> Text::WrapLines(float width, float size) const {
    std::vector<std::string> lines;
    if (!font) return lines;
    for (const std::string& para : SplitParagraphs(text_)) {
        // A paragraph that fits is kept whole, with its spaces as written.
        if (horizontalOverflow == HorizontalOverflow::Overflow || font->MeasureWidth(para, size) <= width) {
            lines.push_back(para);
            continue;
        }
        // Greedy word wrap; a word longer than the line is broken between characters.
        std::string line;
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t end = para.find(' ', i);
            if (end == std::string::npos) end = para.size();
            std::string word = para.substr(i, end - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (font->MeasureWidth(candidate, size) <= width) {
                line = std::move(candidate);
            } else {
                if (!line.empty()) lines.push_back(line);
                line.clear();
                while (!word.empty() && font->MeasureWidth(word, size) > width) {
                    // At least one byte is taken per pass, so the loop ends even when the width is
                    // smaller than one character. If three letters fit, "abcdefgh" gives "abc" and
                    // "def" and leaves "gh".
                    std::size_t n = 1;
                    while (n < word.size() && font->MeasureWidth(word.substr(0, n + 1), size) <= width) ++n;
                    // Keep multi-byte characters whole.
                    while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) ++n;
                    lines.push_back(word.substr(0, n));
                    word.erase(0, n);
                }
                // The remainder opens the next line, so following words can still join it.
                line = word;
            }
            i = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

Vector2 Text::preferredSize() const {
    if (!font) return Vector2(0.f);
    float w = 0.f;
    const auto paras = SplitParagraphs(text_);
    for (const auto& p : paras) w = std::max(w, font->MeasureWidth(p, float(fontSize)));
    return {w, paras.size() * font->lineHeight() * fontSize * lineSpacing};
}

// Needs a font, which EffectiveFontSize checks before calling. The 0.01 slack absorbs rounding,
// and the width test matters for lines that overflow instead of wrapping.
bool Text::Fits(Vector2 rectSize, float size) const {
    const auto lines = WrapLines(rectSize.x, size);
    if (lines.size() * font->lineHeight() * size * lineSpacing > rectSize.y + 0.01f) return false;
    for (const auto& l : lines)
        if (font->MeasureWidth(l, size) > rectSize.x + 0.01f) return false;
    return true;
}

int Text::EffectiveFontSize(Vector2 rectSize) const {
    if (!resizeTextForBestFit || !font) return fontSize;
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    // When even the smallest size is too big, it is used anyway.
    if (!Fits(rectSize, float(lo))) return lo;
    while (lo < hi) {
        // Binary search for the largest size that fits: from 10..40 it tries 25, and if that fits
        // it goes on with 25..40 and tries 33. Rounding up is needed, since with 24..25 a middle
        // of 24 that fits would leave the range unchanged forever.
        const int mid = (lo + hi + 1) / 2;
        if (Fits(rectSize, float(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Every setting that affects glyph placement must be compared here and recorded in Layout, or a
// change to it would keep showing the old glyphs. Colour is absent because Paint applies it
// afresh.
bool Text::LaidOut::Matches(const Text& t, Vector2 rect) const {
    return valid && text == t.text_ && font == t.font.get() && atlasVersion == t.font->atlas()->version() &&
           fontSize == t.fontSize && alignment == t.alignment && horizontal == t.horizontalOverflow &&
           vertical == t.verticalOverflow && lineSpacing == t.lineSpacing && bestFit == t.resizeTextForBestFit &&
           minSize == t.resizeTextMinSize && maxSize == t.resizeTextMaxSize && rectSize == rect;
}

void Text::Layout(Vector2 rectSize) {
    ++layoutCount_;
    LaidOut& out = laidOut_;
    out = LaidOut{};
    out.valid = true;
    out.text = text_;
    out.font = font.get();
    // Taken before the glyphs are placed, so if placing them changes the atlas version, the next
    // Paint lays out again.
    out.atlasVersion = font->atlas()->version();
    out.fontSize = fontSize;
    out.alignment = alignment;
    out.horizontal = horizontalOverflow;
    out.vertical = verticalOverflow;
    out.lineSpacing = lineSpacing;
    out.bestFit = resizeTextForBestFit;
    out.minSize = resizeTextMinSize;
    out.maxSize = resizeTextMaxSize;
    out.rectSize = rectSize;
    const float size = float(EffectiveFontSize(rectSize));
    // The settings are already recorded, so this empty layout counts as valid and is not retried
    // on each paint.
    if (size <= 0.f) return;
    const auto lines = WrapLines(rectSize.x, size);
    const float lineH = font->lineHeight() * size * lineSpacing;
    // The anchors run in rows of three: MiddleRight is 5, giving row 1 and column 2.
    const int a = static_cast<int>(alignment);
    const int row = a / 3;
    // Truncation drops the lines that would end below the box (the first one always shows).
    std::size_t shown = lines.size();
    if (verticalOverflow == VerticalOverflow::Truncate) {
        const float total = lines.size() * lineH;
        // The top is worked out from all lines, shown or not. With 4 lines of 20 in a box 50 high,
        // top alignment shows 2 lines; middle alignment starts at -15 and shows 3.
        const float top = row == 0 ? 0.f : row == 1 ? (rectSize.y - total) * 0.5f : rectSize.y - total;
        for (std::size_t li = 1; li < lines.size(); ++li)
            if (top + li * lineH + lineH > rectSize.y + 0.01f) {
                shown = li;
                break;
            }
    }
    font->PlaceGlyphs(lines, size, lineH, rectSize, a % 3, row, shown,
                      [&](const Font::Glyph& g, Vector2 topLeft, Vector2 glyphSize) {
                          out.glyphs.push_back({g.uvMin, g.uvMax, topLeft, glyphSize});
                      });
}

void Text::Paint(const RectTransform::Layout& layout, PaintContext& ctx) {
    // Matches and Layout dereference the font, so this test must come first.
    if (!font || text_.empty()) return;
    const Vector4 color = finalColor(ctx);
    if (color.w <= 0.f) return;
    const Vector4 local = layout.localRect();
    const Vector2 rectSize{local.z, local.w};
    // Laid out once per change of the text, its font, size, settings or rectangle.
    if (!laidOut_.Matches(*this, rectSize)) Layout(rectSize);
    // Screen pixels per local unit, along each axis.
    const Vector2 k = layout.scale * layout.pixelsPerUnit;
    const Vector4 sr = layout.screenRect();
    for (const LaidOut::Glyph& g : laidOut_.glyphs) {
        Quad2D q;
        q.texture = font->atlas();
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = color;
        q.position = Vector2(sr.x, sr.y) + g.topLeft * k;
        q.size = g.size * k;
        Decorate(q, ctx);
        ctx.list->Add(std::move(q));
    }
}

}  // namespace engine
