/*
 * Draws the countdown pictures in code and picks their sounds. Ready and Step choose a text and a
 * colour for Plate, which works out the glyph size from the text length and then colours the
 * square texture pixel by pixel. For a pixel inside a glyph cell, Lit tests its position against
 * the lit segments that Mask names. Nothing is kept between calls, so each call to Ready or Step
 * paints a new texture.
 */
#include "content/CountdownSprites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/ClipLibrary.h"

using namespace engine;

namespace {

// Seven segments a..g of a digit cell of width 1 and height 2 (x0, y0, x1, y1 from top left).
constexpr float kSegments[7][4] = {{0.1f, 0.f, 0.9f, 0.18f},  {0.82f, 0.1f, 1.f, 0.95f}, {0.82f, 1.05f, 1.f, 1.9f},
                                   {0.1f, 1.82f, 0.9f, 2.f},  {0.f, 1.05f, 0.18f, 1.9f}, {0.f, 0.1f, 0.18f, 0.95f},
                                   {0.1f, 0.91f, 0.9f, 1.09f}};

// Segments lit for the glyphs used: 1, 2, 3, G, O, R, E, A, D, Y.
int Mask(char c) {
    // Bit s of a mask lights kSegments[s], the lowest bit being the top bar. '1' is 0b0000110,
    // bits 1 and 2, the two right-hand strokes. A character without a case gives 0 and leaves its
    // cell blank.
    switch (c) {
        case '1': return 0b0000110;
        case '2': return 0b1011011;
        case '3': return 0b1001111;
        case 'G': return 0b0111101;
        case 'O': return 0b0111111;
        case 'R': return 0b1010000;
        case 'E': return 0b1111001;
        case 'A': return 0b1110111;
        case 'D': return 0b1011110;
        case 'Y': return 0b1101110;
        default: return 0;
    }
}

bool Lit(char c, float u, float v) {
    const int mask = Mask(c);
    for (int s = 0; s < 7; ++s)
        if (mask & (1 << s)) {
            const float* r = kSegments[s];
            if (u >= r[0] && u <= r[2] && v >= r[1] && v <= r[3]) return true;
        }
    return false;
}

// A round plate of `plate` colour with `text` in white block glyphs across its middle.
std::shared_ptr<Texture> Plate(const std::string& text, int size, Vector4 plate) {
    auto tex = std::make_shared<Texture>(size, size, "countdown_" + text);
    const float n = static_cast<float>(text.size());
    // A glyph is at most 0.26 of the plate wide, and long texts shrink to span 0.8 of it. "READY"
    // has 5 cells and 4 gaps of 0.3, so 0.8 / 6.2 gives about 0.129, while "3" stays at 0.26.
    const float cellW = std::min(0.26f, 0.8f / (n + (n - 1.f) * 0.3f)) * static_cast<float>(size);
    const float cellH = cellW * 2.f;
    const float totalW = cellW * (n + (n - 1.f) * 0.3f);
    const float left = (static_cast<float>(size) - totalW) * 0.5f, top = (static_cast<float>(size) - cellH) * 0.5f;
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float d = std::hypot(fx - r, fy - r);
            // Alpha falls from 1 to 0 over the last pixel before the rim, which smooths the edge
            // and leaves the corners clear.
            const float alpha = std::clamp(r - d, 0.f, 1.f);
            Vector4 c = d > r * 0.9f ? Vector4(1.f, 1.f, 1.f, alpha) : Vector4(plate.x, plate.y, plate.z, alpha);
            const float gx = (fx - left) / cellW * 1.f;
            // Cells repeat every 1.3 widths: gx 1.5 falls in cell 1 at u 0.2, and u above 1 is the
            // gap. floor sends pixels left of the text to a negative cell, which the test below
            // rejects before it indexes the text.
            const int cell = static_cast<int>(std::floor(gx / 1.3f));
            const float u = gx - static_cast<float>(cell) * 1.3f;
            const float v = (fy - top) / cellH * 2.f;
            if (cell >= 0 && cell < static_cast<int>(text.size()) && u <= 1.f && v >= 0.f && v <= 2.f &&
                Lit(text[static_cast<size_t>(cell)], u, v))
                c = Vector4(1.f, 1.f, 1.f, alpha);
            tex->SetPixel(x, y, c);
        }
    tex->MarkChanged();
    return tex;
}

}  // namespace

std::shared_ptr<Texture> CountdownSprites::Ready(int size) { return Plate("READY", size, {0.2f, 0.35f, 0.7f, 1.f}); }

std::shared_ptr<Texture> CountdownSprites::Step(int step, int size) {
    static const char* texts[] = {"3", "2", "1", "GO"};
    static const Vector4 colors[] = {
        {0.85f, 0.2f, 0.15f, 1.f}, {0.92f, 0.55f, 0.1f, 1.f}, {0.9f, 0.8f, 0.1f, 1.f}, {0.2f, 0.7f, 0.3f, 1.f}};
    // Keeps both table lookups in range: step -1 shows 3 and step 7 shows GO.
    const int i = std::clamp(step, 0, 3);
    return Plate(texts[i], size, colors[i]);
}

AudioClipPtr CountdownSprites::Beep(int step) {
    return ClipLibrary::Get(step < 3 ? ClipLibrary::kCountdownBeep : ClipLibrary::kCountdownGo);
}
