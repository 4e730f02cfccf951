/*
 * Computes surface textures pixel by pixel from hashed noise and hands them out through a cache.
 * Get looks in memory, then on disk when that is enabled, and calls Draw only when both miss. Draw
 * picks one function per surface, giving it the pixel centre as u, v for smooth patterns and the
 * integer x, y for per-pixel specks. Colour goes in the first three channels and gloss in alpha.
 * The noise depends only on position and seed, so a redrawn surface looks the same.
 */
#include "presentation/SurfaceFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/render/TextureCache.h"
#include "platform/services/CacheDirectory.h"

using namespace engine;
using Surface = SurfaceFactory::Surface;

namespace {

constexpr int N = SurfaceFactory::kSize;
constexpr float kTau = 6.2831853f;

// Unsigned arithmetic, so overflow simply wraps. The shifts bring high bits down into the low 24
// that Random01 keeps.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// A float holds 24-bit integers exactly; dividing by the largest one gives 0 to 1, both ends
// included.
float Random01(int x, int y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777215.f;
}
// The slope is zero at 0 and 1, so neighbouring noise cells join without a visible crease.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }
// The remainder of a negative number is negative in C++, hence the second step: with period 4, -1
// becomes 3 and 4 becomes 0.
int Wrap(int i, int period) { return ((i % period) + period) % period; }

// Value noise over `period` cells across the tile (u, v in 0..1), repeating at its edges.
float Noise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
    // Wrapping the corners makes the edges meet: with period 4 and u = 0.9, x is 3.6, so the pixel
    // blends cell corner 3 with corner 0.
    const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period), y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    const float a = Random01(x0, y0, seed), b = Random01(x1, y0, seed);
    const float c = Random01(x0, y1, seed), d = Random01(x1, y1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of noise from `period` cells up, about 0..1.
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    // Each octave has twice the cells and half the weight, with its own seed so the layers don't
    // line up. Two octaves weigh 0.5 and 0.25, and dividing by 0.75 restores the range. At least
    // one octave is needed, or this divides zero by zero.
    for (int o = 0; o < octaves; ++o, period *= 2, amp *= 0.5f) {
        sum += Noise(u, v, period, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
        norm += amp;
    }
    return sum / norm;
}

// How near (u, v) is to the tile's edge lines, 1 on a line of `width` (a fraction of the tile).
float Seam(float t, float width) {
    // Distance to the nearer edge: with width 0.006, t = 0.003 and t = 0.997 both give 0.5.
    const float d = std::min(t, 1.f - t);
    return 1.f - std::clamp(d / width, 0.f, 1.f);
}

struct Rgba {
    float r, g, b, a;
};
Rgba Grey(float l, float gloss) { return {l, l, l, gloss}; }
Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba PackedDirt(float u, float v, int x, int y) {
    float l = 0.8f + 0.22f * Fbm(u, v, 4, 5, 11);
    // Grit: a few pixels lighter or darker than their neighbours.
    const float grit = Random01(x, y, 12);
    if (grit > 0.96f) l *= 0.78f;
    if (grit < 0.03f) l *= 1.1f;
    // Pebbles, a few cells of a coarse grid each.
    const float pu = u * 48.f, pv = v * 48.f;
    const int cx = static_cast<int>(pu), cy = static_cast<int>(pv);
    // One draw per cell puts a pebble in about a tenth of them. The disc has a radius of 0.3 cell,
    // and its low-v half is darkened less (0.92 against 0.82), as if lit from that side.
    if (Random01(Wrap(cx, 48), Wrap(cy, 48), 13) > 0.9f) {
        const float dx = pu - static_cast<float>(cx) - 0.5f, dy = pv - static_cast<float>(cy) - 0.5f;
        if (dx * dx + dy * dy < 0.09f) l *= 0.82f + 0.1f * (dy < 0.f ? 1.f : 0.f);
    }
    return {l * 1.02f, l, l * 0.96f, 0.15f};
}

Rgba Mud(float u, float v, int x, int y) {
    const float body = Fbm(u, v, 4, 5, 21);
    // Ridges where wheels pushed the mud about: wavy lines across the tile.
    const float wave = std::sin((v + 0.06f * Fbm(u, v, 4, 3, 22)) * kTau * 10.f);
    // Only the crests survive: a wave of 0.4 or less gives 0, and the peak gives 0.9.
    const float ridge = std::clamp(wave * 1.5f - 0.6f, 0.f, 1.f);
    const Rgba wet{0.17f, 0.10f, 0.05f, 1.f}, drier{0.36f, 0.24f, 0.13f, 0.45f};
    Rgba c = Mix(wet, drier, std::clamp(body * 1.6f - 0.45f, 0.f, 1.f));
    c = Mix(c, Rgba{0.42f, 0.29f, 0.16f, 0.5f}, ridge * 0.6f);
    // Standing water in the hollows: dark and glossy.
    const float puddle = std::clamp((Fbm(u, v, 2, 4, 23) - 0.58f) * 8.f, 0.f, 1.f);
    // Mixed in after the ridges so that water covers them. The grain below scales colour only and
    // leaves the gloss alone.
    c = Mix(c, Rgba{0.12f, 0.08f, 0.05f, 1.f}, puddle);
    const float grain = 0.92f + 0.16f * Random01(x, y, 24);
    return {c.r * grain, c.g * grain, c.b * grain, c.a};
}

Rgba Asphalt(float u, float v, int x, int y) {
    float l = 0.78f + 0.1f * Fbm(u, v, 8, 4, 31);
    const float stone = Random01(x, y, 32);
    // Brightens in proportion above the threshold: a stone value of 0.95 adds 0.09.
    if (stone > 0.9f) l += 0.18f * (stone - 0.9f) * 10.f;
    if (stone < 0.12f) l -= 0.14f;
    // A repaired strip, a little darker.
    if (Fbm(u, v, 2, 2, 33) > 0.66f) l *= 0.9f;
    return Grey(l, 0.2f);
}

Rgba Concrete(float u, float v, int x, int y) {
    float l = 0.86f + 0.1f * Fbm(u, v, 4, 5, 41);
    l -= 0.12f * std::clamp((Fbm(u, v, 2, 3, 42) - 0.6f) * 4.f, 0.f, 1.f);  // stains
    if (Random01(x, y, 43) > 0.985f) l *= 0.75f;                            // pores
    // One slab a tile, a joint line round it, and a saw cut across the middle.
    const float joint = std::max(std::max(Seam(u, 0.006f), Seam(v, 0.006f)), Seam(std::fmod(u + 0.5f, 1.f), 0.003f));
    l *= 1.f - 0.45f * joint;
    return Grey(l, 0.2f);
}

Rgba PaintedMetal(float u, float v, int x, int y) {
    // Brushed streaks along u, a few scratches, panel seams at the tile's edges with rivets.
    float l = 0.93f + 0.05f * Noise(u, v, 64, 51) * Noise(u * 0.1f, v, 32, 52);
    // Dividing x by 7 gives seven neighbouring pixels the same draw, so a scratch is a short dash
    // along u.
    if (Random01(x / 7, y, 53) > 0.995f) l += 0.06f;
    const float seam = std::max(Seam(u, 0.008f), Seam(v, 0.008f));
    l *= 1.f - 0.5f * seam;
    // Eight rivets a row, centred 1/32 of the tile in from both v edges; rv is negative on the
    // side towards the edge, which is the lit one.
    const float ru = std::fmod(u * 8.f, 1.f) - 0.5f, rv = std::min(v, 1.f - v) * 8.f - 0.25f;
    if (ru * ru + rv * rv < 0.012f) l *= rv < 0.f ? 1.08f : 0.8f;
    l *= 0.9f + 0.1f * Fbm(u, v, 2, 2, 54);
    return Grey(l, 0.8f);
}

Rgba Rubber(float u, float v, int x, int y) {
    // Tread blocks: chevrons across the tyre (v across it, u round it), eight a tile.
    const float across = std::abs(v - 0.5f) * 2.f;
    // Adding the distance from the centre line slants the grooves both ways, making the chevron.
    // Eight whole periods in u let the pattern meet itself at the tile's edge.
    const float phase = std::fmod(u * 8.f + across * 0.6f, 1.f);
    const bool groove = phase < 0.28f || std::abs(v - 0.5f) < 0.03f;
    float l = groove ? 0.06f : 0.17f + 0.04f * Noise(u, v, 32, 61);
    if (!groove && phase > 0.9f) l += 0.04f;  // the leading edge catches the light
    l *= 0.95f + 0.1f * Random01(x, y, 62);
    return Grey(l, groove ? 0.05f : 0.3f);
}

Rgba Wood(float u, float v, int x, int y) {
    // Four planks a tile, each its own shade and grain.
    const int plank = std::min(3, static_cast<int>(v * 4.f));
    const float within = v * 4.f - static_cast<float>(plank);
    const float shade = 0.85f + 0.25f * Random01(plank, 0, 71);
    const float grain =
        std::sin((within * 9.f + 2.5f * Fbm(u, v, 4, 3, 72 + static_cast<std::uint32_t>(plank))) * kTau);
    const float ring = 0.86f + 0.14f * grain * grain;
    const Rgba tone{0.62f * shade * ring, 0.43f * shade * ring, 0.24f * shade * ring, 0.25f};
    // End joints are staggered by 0.37 of a tile per plank: plank 0 has its joint at u = 0, plank
    // 1 at 0.63.
    const float gap =
        std::max(Seam(within, 0.035f), Seam(std::fmod(u + 0.37f * static_cast<float>(plank), 1.f), 0.01f));
    const float knot = Random01(x / 3, y / 3, 73) > 0.998f ? 0.7f : 1.f;
    const float g = (1.f - 0.75f * gap) * knot;
    return {tone.r * g, tone.g * g, tone.b * g, tone.a};
}

Rgba Rust(float u, float v, int x, int y) {
    const Rgba steel{0.34f, 0.31f, 0.29f, 0.5f}, rust{0.55f, 0.27f, 0.11f, 0.15f}, scale{0.32f, 0.15f, 0.07f, 0.1f};
    const float spread = std::clamp((Fbm(u, v, 4, 5, 81) - 0.38f) * 3.f, 0.f, 1.f);
    Rgba c = Mix(steel, rust, spread);
    // Multiplying by spread keeps the dark scale off bare steel.
    c = Mix(c, scale, std::clamp((Fbm(u, v, 8, 3, 82) - 0.6f) * 5.f, 0.f, 1.f) * spread);
    const float pit = Random01(x, y, 83) > 0.97f ? 0.7f : 1.f;
    const float streak = 0.9f + 0.1f * Noise(u * 0.05f, v, 32, 84);
    return {c.r * pit * streak, c.g * pit * streak, c.b * pit * streak, c.a};
}

std::shared_ptr<Texture> Draw(Surface surface) {
    auto texture = std::make_shared<Texture>(N, N, std::string("surface-") + SurfaceFactory::Name(surface));
    auto& px = texture->mutablePixels();
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
            Rgba c{};
            switch (surface) {
                case Surface::PackedDirt: c = PackedDirt(u, v, x, y); break;
                case Surface::Mud: c = Mud(u, v, x, y); break;
                case Surface::Asphalt: c = Asphalt(u, v, x, y); break;
                case Surface::Concrete: c = Concrete(u, v, x, y); break;
                case Surface::PaintedMetal: c = PaintedMetal(u, v, x, y); break;
                case Surface::Rubber: c = Rubber(u, v, x, y); break;
                case Surface::Wood: c = Wood(u, v, x, y); break;
                case Surface::Rust: c = Rust(u, v, x, y); break;
            }
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x)) * 4];
            // Clamping comes before the byte conversion because some colours pass 1: the red of
            // PackedDirt can reach about 1.14, or 292, which would wrap to 36 in a byte.
            const float channels[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(channels[k], 0.f, 1.f) * 255.f));
        }
    texture->repeat = true;
    texture->linearFiltering = true;
    texture->MarkChanged();
    return texture;
}

// Empty when disk caching is off or no cache folder can be had; Get then draws the surface and
// keeps it in memory only.
std::optional<TextureCache> KeptSurfaces() {
    if (!SurfaceFactory::usesDiskCache()) return std::nullopt;
    auto dir = CacheDirectory::Prepare();
    if (!dir) return std::nullopt;
    return TextureCache(*dir / ("surfaces-" + SurfaceFactory::DiskKey()));
}

}  // namespace

const char* SurfaceFactory::Name(Surface surface) {
    // Indexed by the enum's value, so the order must follow Surface. The names also form the disk
    // cache keys.
    constexpr const char* kNames[kCount] = {"packed-dirt",   "mud",    "asphalt", "concrete",
                                            "painted-metal", "rubber", "wood",    "rust"};
    return kNames[static_cast<int>(surface)];
}

std::string SurfaceFactory::DiskKey() {
    // A digest of this file (CMake hashes it), so an edited surface never comes back from an
    // older cache.
    return std::string(KT_SURFACES_DIGEST).substr(0, 16);
}

void SurfaceFactory::UseDiskCache(bool on) {
    std::lock_guard lock(mutex_);
    diskCache_ = on;
    // Forgetting the textures makes the next Get follow the new setting. Those already handed out
    // live on with their holders.
    made_ = {};
}

std::shared_ptr<Texture> SurfaceFactory::Get(Surface surface) {
    // Held through loading and drawing, so two threads asking for one surface cannot both draw it;
    // a request for another surface waits as well.
    std::lock_guard lock(mutex_);
    auto& slot = made_[static_cast<std::size_t>(surface)];
    if (slot) return slot;
    const std::optional<TextureCache> disk = KeptSurfaces();
    const std::string key = std::string("surface:") + Name(surface);
    std::shared_ptr<Texture> texture = disk ? disk->Load(key) : nullptr;
    if (!texture) {
        texture = Draw(surface);
        if (disk) disk->Store(key, *texture);
    }
    slot = std::move(texture);
    return slot;
}

// Mean of each channel scaled to 0..1, with the mean gloss in the fourth. It walks the whole
// texture on each call, so callers that need it often should keep the result.
Vector4 SurfaceFactory::Average(Surface surface) {
    const auto texture = Get(surface);
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    const auto& px = texture->pixels();
    for (std::size_t i = 0; i < px.size(); ++i) sum[i % 4] += px[i];
    const double n = static_cast<double>(px.size() / 4) * 255.0;
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n),
            static_cast<float>(sum[3] / n)};
}
