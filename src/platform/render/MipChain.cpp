/*
 * Makes one smaller mip level from RGBA8 pixels. Next sizes the output, then averages 2×2 blocks
 * in integers when both sides are even; otherwise it blends four source pixels in float, at
 * positions Taps has worked out once per column and row.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Where destination column (or row) `i` reads along a side of `from` pixels shrunk to `to`:
// the two source pixels and the weight of the second.
struct Tap {
    int a, b;
    float t;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        // Pixel centres are mapped, hence the two halves. From 5 to 2 the scale is 2.5: i = 0
        // gives u = 0.75 (pixels 0 and 1, weight 0.75), i = 1 gives 3.25 (pixels 3 and 4, weight
        // 0.25).
        const float u = std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.f, static_cast<float>(from - 1));
        const int a = static_cast<int>(std::floor(u));
        // `b` stops at the last pixel, so a side of 1 reads pixel 0 twice.
        taps[static_cast<std::size_t>(i)] = {a, std::min(a + 1, from - 1), u - static_cast<float>(a)};
    }
    return taps;
}

}  // namespace

void MipChain::Next(const std::uint8_t* pixels, int width, int height, Level& out) {
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    // This may reallocate, so `pixels` must not point into `out.pixels`.
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const auto at = [&](int x, int y) {
        return pixels +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    };
    std::uint8_t* o = out.pixels.data();
    // A side of 1 is odd and goes to the path below, so a block never reaches past the edge.
    if (width % 2 == 0 && height % 2 == 0) {
        // The common case, in whole numbers: the rounded mean of each 2×2 block.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x, o += 4) {
                const std::uint8_t *p = at(2 * x, 2 * y), *q = at(2 * x, 2 * y + 1);
                // Adding 2 before the shift rounds: 1, 2, 2, 2 sum to 7, and 9 >> 2 is 2.
                for (int c = 0; c < 4; ++c)
                    o[c] = static_cast<std::uint8_t>((p[c] + p[4 + c] + q[c] + q[4 + c] + 2) >> 2);
            }
        return;
    }
    const std::vector<Tap> xs = Taps(width, out.width), ys = Taps(height, out.height);
    for (const Tap& ty : ys)
        for (const Tap& tx : xs) {
            const std::uint8_t *p00 = at(tx.a, ty.a), *p10 = at(tx.b, ty.a), *p01 = at(tx.a, ty.b),
                               *p11 = at(tx.b, ty.b);
            for (int c = 0; c < 4; ++c) {
                const float top = p00[c] + (p10[c] - p00[c]) * tx.t;
                const float bottom = p01[c] + (p11[c] - p01[c]) * tx.t;
                *o++ = static_cast<std::uint8_t>(std::lround(std::clamp(top + (bottom - top) * ty.t, 0.f, 255.f)));
            }
        }
}

}  // namespace engine
