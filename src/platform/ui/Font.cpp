/*
 * Bakes the glyphs of a TrueType file into one atlas texture with stb_truetype and answers
 * measuring and lookup queries from the stored metrics. Load does all the file and baking work;
 * afterwards the font file's bytes are no longer needed. Glyph sizes and advances are kept in
 * baked pixels and scaled by font size over bake height, while ascent and line height are
 * fractions of the font size. Text passes through DecodeUtf8 and then GetGlyph.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

std::shared_ptr<Font> Font::Default() {
    // The static is initialised once, so a failed load is remembered as null and not tried again.
    static std::shared_ptr<Font> font = Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // A missing file also ends up as empty data, and testing that first keeps the library from
    // reading an empty buffer.
    if (data.empty() || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Error("Font: cannot read TrueType font '" + path + "'; text will not be drawn");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->bakeHeight_ = bakePixelHeight > 4.f ? bakePixelHeight : 40.f;
    const int w = 1024, h = 512;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(w) * h);
    std::vector<stbtt_bakedchar> baked(kCount);
    const int rows = stbtt_BakeFontBitmap(data.data(), 0, font->bakeHeight_, alpha.data(), w, h,
                                          static_cast<int>(kFirst), static_cast<int>(kCount), baked.data());
    // The bake call returns a positive row count only when every glyph fitted. The font is still
    // used otherwise.
    if (rows <= 0) Log::Warning("Font: atlas too small for '" + path + "'; some glyphs are missing");

    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // desc is normally negative, as it lies below the baseline, so the difference is the full
    // height. With asc 1900 and desc -500 it is 2400, and ascent_ becomes about 0.79.
    const float unitsPerHeight = static_cast<float>(asc - desc);
    if (unitsPerHeight > 0.f) {
        font->ascent_ = asc / unitsPerHeight;
        font->lineHeight_ = (asc - desc + gap) / unitsPerHeight;
    }

    font->atlas_ = std::make_shared<Texture>(w, h, "FontAtlas");
    auto& px = font->atlas_->mutablePixels();
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // Colour is plain white and the glyph's coverage goes into alpha alone.
        px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
        px[i * 4 + 3] = alpha[i];
    }
    font->atlas_->MarkChanged();

    font->glyphs_.resize(kCount);
    for (std::uint32_t i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        Glyph& g = font->glyphs_[i];
        g.uvMin = {b.x0 / float(w), b.y0 / float(h)};
        g.uvMax = {b.x1 / float(w), b.y1 / float(h)};
        // Offsets are from the baseline; store them from the line's top.
        g.offset = {b.xoff, b.yoff + font->ascent_ * font->bakeHeight_};
        g.size = {float(b.x1 - b.x0), float(b.y1 - b.y0)};
        g.advance = b.xadvance;
    }
    return font;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t cp) const {
    // Also catches control characters, so a newline is measured and drawn as '?'. After this the
    // index always lies within glyphs_.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return glyphs_[cp - kFirst];
}

float Font::MeasureWidth(std::string_view utf8, float fontSize) const {
    float w = 0.f;
    for (std::uint32_t cp : DecodeUtf8(utf8)) w += GetGlyph(cp).advance;
    return w * fontSize / bakeHeight_;
}

std::vector<std::uint32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence. Such bytes and sequences cut off by the end of the text become
        // '?'.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and 3 * 64 + 29
        // hex gives E9, which is é.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        // After a broken sequence only one byte is skipped, so a valid character right behind the
        // bad lead byte is still decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace engine
