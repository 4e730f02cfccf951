/*
 * Draws pictures from simple geometry: a lambda tells whether a sample point in the unit square, y
 * running down, lies in a shape, and shapes are laid over each other in call order. Rounded
 * rectangles, the card lattice and the radar sweep are computed pixel by pixel instead. Apart from
 * WhitePixel and AppIcon, the drawing methods hand Drawn a key made of their name and arguments
 * plus a lambda that draws. Drawn looks in memory, then in the disk cache, and runs the lambda
 * when both miss, so whatever changes the picture must be in the key.
 */
#include "presentation/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/render/TextureCache.h"
#include "platform/services/CacheDirectory.h"
#include "platform/ui/SpriteRaster.h"

using namespace engine;
using namespace engine::sprite;

namespace {

// The arguments of one sprite as a lookup key (floats by their bits).
void Append(std::string& key, float v) {
    std::uint32_t bits;
    // Copying the bits keeps apart floats that std::to_string would round to the same six
    // decimals; 1.0f goes in as 1065353216.
    std::memcpy(&bits, &v, sizeof bits);
    key += std::to_string(bits);
    // The comma keeps 1 followed by 12 apart from 11 followed by 2.
    key += ',';
}
void Append(std::string& key, int v) { key += std::to_string(v) + ','; }
void Append(std::string& key, bool v) { key += v ? "1," : "0,"; }
void Append(std::string& key, const Vector4& v) {
    for (int c = 0; c < 4; ++c) Append(key, v[c]);
}
// Scoped enums do not convert to int by themselves; the enumerator's number goes into the key, so
// their order matters to it.
template <class E>
requires std::is_enum_v<E>
void Append(std::string& key, E v) { Append(key, static_cast<int>(v)); }
// Joins the name and the arguments in call order: a filled star of size 64 starts with
// "Star:64,1," and the four colour numbers follow.
template <class... Args>
std::string Key(const char* what, const Args&... args) {
    std::string key = what;
    key += ':';
    (Append(key, args), ...);
    return key;
}

// The sprites earlier start-ups drew, when the disk cache is in use.
std::optional<TextureCache> KeptSprites() {
    // Asked on each memory miss, so switching the disk cache on or off affects sprites not yet in
    // memory. An empty result leaves Drawn working from memory alone.
    if (!SpriteFactory::usesDiskCache()) return std::nullopt;
    auto dir = CacheDirectory::Prepare();
    if (!dir) return std::nullopt;
    return TextureCache(*dir / ("sprites-" + SpriteFactory::DiskKey()));
}

// Each sprite is drawn once per set of arguments (a menu asks for the same padlock dozens
// of times), and read back from the disk cache on later start-ups; every caller gets its
// own copy, since some edit theirs.
template <class Make>
std::shared_ptr<Texture> Drawn(const std::string& key, Make&& make) {
    // Statics in a template exist once per instantiation, and each lambda has its own type, so
    // each drawing method has a map and a mutex of its own.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const Texture>> drawn;
    std::shared_ptr<const Texture> original;
    {
        // Held for the lookup only; the copied shared_ptr keeps the texture alive afterwards.
        std::lock_guard lock(mutex);
        if (auto it = drawn.find(key); it != drawn.end()) original = it->second;
    }
    // Reading the disk and drawing happen outside the lock, so a slow sprite does not hold up
    // lookups. Two threads that miss together may both draw the same key.
    if (!original) {
        const std::optional<TextureCache> disk = KeptSprites();
        if (disk) original = disk->Load(key);
        if (!original) {
            std::shared_ptr<Texture> made = make();
            if (disk) disk->Store(key, *made);
            original = std::move(made);
        }
        std::lock_guard lock(mutex);
        // If another thread stored this key first, emplace leaves its entry in place, and this
        // call goes on with the picture it made itself.
        drawn.emplace(key, original);
    }
    return std::make_shared<Texture>(*original);
}

}  // namespace

// At most 16 characters of the digest go into the folder name; a shorter digest would be used
// whole.
std::string SpriteFactory::DiskKey() {
    // A digest of the sources that draw the sprites (CMake hashes them), so an edited sprite
    // never comes back from an older cache.
    return std::string(KT_SPRITES_DIGEST).substr(0, 16);
}

std::shared_ptr<Texture> SpriteFactory::WhitePixel() {
    auto t = std::make_shared<Texture>(1, 1, "WhitePixel");
    t->Fill(Vector4(1.f));
    t->MarkChanged();
    return t;
}

std::shared_ptr<Texture> SpriteFactory::Circle(int size, const Vector4& color) {
    return Drawn(Key("Circle", size, color), [&] {
        Raster r(size, size, "Circle");
        // The radius stops 0.01 short of the border, which is 0.64 pixels at size 64.
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.5f}, 0.49f); }, color);
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::Star(int size, bool filled, const Vector4& color) {
    return Drawn(Key("Star", size, filled, color), [&] {
        Raster r(size, size, filled ? "StarFilled" : "StarEmpty");
        const auto outer = StarPoints({0.5f, 0.53f}, 0.48f, 0.2f);
        // The colour argument applies to the filled star; the empty one uses its own two greys.
        if (filled) {
            r.Shape([&](Vector2 p) { return InPolygon(p, outer); }, color);
        } else {
            // An empty star is a dark star with a light outline, so it reads on any background.
            const auto inner = StarPoints({0.5f, 0.53f}, 0.40f, 0.165f);
            r.Shape([&](Vector2 p) { return InPolygon(p, outer); }, {0.85f, 0.85f, 0.85f, 1.f});
            // Must come second: it covers all of the light star but a rim, 0.08 at the tips and
            // 0.035 at the notches.
            r.Shape([&](Vector2 p) { return InPolygon(p, inner); }, {0.25f, 0.25f, 0.3f, 1.f});
        }
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::Padlock(int size, bool open) {
    return Drawn(Key("Padlock", size, open), [&] {
        Raster r(size, size, open ? "PadlockOpen" : "Padlock");
        // Opening lifts the shackle and moves it right, taking its centre from (0.5, 0.42) to
        // (0.64, 0.30).
        const float lift = open ? 0.12f : 0.f;
        const float shiftX = open ? 0.14f : 0.f;
        r.Shape(
            [&](Vector2 p) {
                const Vector2 c{0.5f + shiftX, 0.42f - lift};
                // The arch is the upper half of a ring, carried 0.02 below its centre to overlap
                // the legs and leave no seam.
                return p.y <= c.y + 0.02f && InRing(p, c, 0.15f, 0.23f);
            },
            {0.75f, 0.75f, 0.78f, 1.f});
        r.Shape(
            [&](Vector2 p) {
                const Vector2 c{0.5f + shiftX, 0.42f - lift};
                // The legs go straight down to 0.5, while the body starts at 0.45 and is drawn
                // later, hiding their ends. An open lock keeps just the right leg.
                return p.y > c.y && p.y < 0.5f && (std::abs(p.x - c.x) >= 0.15f && std::abs(p.x - c.x) <= 0.23f) &&
                       (!open || p.x > c.x);
            },
            {0.75f, 0.75f, 0.78f, 1.f});
        r.Shape([](Vector2 p) { return InRoundedRect(p, 0.18f, 0.45f, 0.82f, 0.95f, 0.06f); },
                {0.95f, 0.7f, 0.1f, 1.f});
        r.Shape(
            [](Vector2 p) {
                return InCircle(p, {0.5f, 0.64f}, 0.06f) || InRect(p, 0.47f, 0.64f, 0.53f, 0.8f);
            },
            {0.35f, 0.22f, 0.05f, 1.f});
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::Coin(int size) {
    return Drawn(Key("Coin", size), [&] {
        Raster r(size, size, "Coin");
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.5f}, 0.48f); }, {0.85f, 0.6f, 0.05f, 1.f});
        // The smaller disc leaves a darker rim 0.08 wide; the bar that follows takes the rim's
        // colour again.
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.5f}, 0.40f); }, {1.f, 0.82f, 0.2f, 1.f});
        r.Shape([](Vector2 p) { return InRoundedRect(p, 0.42f, 0.25f, 0.58f, 0.75f, 0.05f); },
                {0.85f, 0.6f, 0.05f, 1.f});
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::Arrow(int size, Direction d, const Vector4& color) {
    return Drawn(Key("Arrow", size, d, color), [&] {
        Raster r(size, size, "Arrow");
        // It is the sample that turns, not the shape, so each case is the inverse rotation. For
        // Up, the point (0.5, 0.1) near the top becomes (0.9, 0.5), just inside the tip of the
        // right-pointing head.
        auto rotate = [d](Vector2 p) {
            // Draw pointing right, then turn the sample point for the other directions.
            const Vector2 q = p - Vector2(0.5f);
            switch (d) {
                case Direction::Right: return p;
                case Direction::Left: return Vector2(0.5f) - q;
                case Direction::Up: return Vector2(0.5f) + Vector2(-q.y, q.x);
                case Direction::Down: return Vector2(0.5f) + Vector2(q.y, -q.x);
            }
            return p;
        };
        const std::vector<Vector2> head{{0.5f, 0.12f}, {0.92f, 0.5f}, {0.5f, 0.88f}};
        r.Shape(
            [&](Vector2 p) {
                const Vector2 q = rotate(p);
                // The shaft runs on to 0.55 although the head starts at 0.5, so the two join
                // without a gap.
                return InPolygon(q, head) || InRect(q, 0.1f, 0.38f, 0.55f, 0.62f);
            },
            color);
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::RoundButton(int size, const Vector4& color) {
    return Drawn(Key("RoundButton", size, color), [&] {
        Raster r(size, size, "RoundButton");
        // The shadow sits 0.03 lower than the face and is 0.01 larger, so it shows mainly as a
        // strip below, from 0.95 to 0.99. The last layer lightens the face above 0.3.
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.52f}, 0.47f); }, {0.f, 0.f, 0.f, 0.35f});
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.49f}, 0.46f); }, color);
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.49f}, 0.46f) && p.y < 0.3f; }, {1.f, 1.f, 1.f, 0.18f});
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::RoundedRect(int width, int height, int radius, const Vector4& color,
                                                    const Vector4& border, int borderWidth) {
    return Drawn(Key("RoundedRect", width, height, radius, color, border, borderWidth), [&] {
        auto t = std::make_shared<Texture>(std::max(1, width), std::max(1, height), "RoundedRect");
        const float rad = static_cast<float>(std::max(0, radius));
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                // Distance outside the rounded rectangle, in pixels, for a one-pixel soft edge.
                const float px = x + 0.5f, py = y + 0.5f;
                // The nearest point of the rectangle shrunk by the radius; the distance to it less
                // the radius is negative inside the outline. std::clamp needs its low bound no
                // higher than its high one, so the radius must not exceed half of either side.
                const float qx = std::clamp(px, rad, t->width() - rad), qy = std::clamp(py, rad, t->height() - rad);
                const float d = std::hypot(px - qx, py - qy) - rad;
                // A pixel centre half a pixel inside the outline gets full cover, one on it gets
                // half, and one half a pixel outside gets none.
                const float edge = std::clamp(0.5f - d, 0.f, 1.f);
                if (edge <= 0.f) continue;
                // Goes from 0 on the border to 1 in the fill over one pixel. With a border of 6, a
                // d of -0.5 gives 0 and a d of -10 gives 1.
                const float inner = std::clamp(0.5f - (d + borderWidth), 0.f, 1.f);
                // Without a border the mix is skipped, or the border colour would bleed into the
                // soft edge.
                Vector4 c = borderWidth > 0 ? glm::mix(border, color, inner) : color;
                c.w *= edge;
                t->SetPixel(x, y, c);
            }
        t->MarkChanged();
        return t;
    });
}

std::shared_ptr<Texture> SpriteFactory::MakeIcon(Icon icon, int size, const Vector4& color) {
    // Each icon uses a single colour, so holes and gaps are made by leaving points out of the
    // test, not by painting over them.
    return Drawn(Key("MakeIcon", icon, size, color), [&] {
        Raster r(size, size, "Icon");
        const Vector2 c{0.5f, 0.5f};
        switch (icon) {
            case Icon::Music:
                r.Shape(
                    [](Vector2 p) {
                        return InCircle(p, {0.32f, 0.75f}, 0.11f) || InCircle(p, {0.72f, 0.68f}, 0.11f) ||
                               InRect(p, 0.38f, 0.2f, 0.44f, 0.75f) || InRect(p, 0.78f, 0.14f, 0.84f, 0.68f) ||
                               InPolygon(p, {{0.38f, 0.2f}, {0.84f, 0.12f}, {0.84f, 0.24f}, {0.38f, 0.32f}});
                    },
                    color);
                break;
            // Both share the speaker and then add either waves or a cross; the icon number in the
            // key keeps them apart.
            case Icon::Sound:
            case Icon::SoundOff:
                r.Shape(
                    [](Vector2 p) {
                        return InRect(p, 0.12f, 0.38f, 0.3f, 0.62f) ||
                               InPolygon(p, {{0.28f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.28f, 0.62f}});
                    },
                    color);
                if (icon == Icon::Sound) {
                    r.Shape(
                        [](Vector2 p) {
                            const float a = AngleOf(p, {0.5f, 0.5f});
                            // Angles are in degrees with 0 to the right, so this sector of 100
                            // degrees wraps past 0 and needs "or", not "and".
                            const bool right = a < 50.f || a > 310.f;
                            return right &&
                                   (InRing(p, {0.5f, 0.5f}, 0.16f, 0.22f) || InRing(p, {0.5f, 0.5f}, 0.3f, 0.36f));
                        },
                        color);
                } else {
                    r.Shape(
                        [](Vector2 p) {
                            return NearSegment(p, {0.62f, 0.36f}, {0.88f, 0.64f}, 0.04f) ||
                                   NearSegment(p, {0.62f, 0.64f}, {0.88f, 0.36f}, 0.04f);
                        },
                        color);
                }
                break;
            case Icon::Home:
                r.Shape(
                    [](Vector2 p) {
                        // The door is cut out of the walls, which start at 0.48 to overlap the
                        // roof ending at 0.5.
                        return InPolygon(p, {{0.5f, 0.12f}, {0.9f, 0.5f}, {0.1f, 0.5f}}) ||
                               (InRect(p, 0.22f, 0.48f, 0.78f, 0.88f) && !InRect(p, 0.42f, 0.62f, 0.58f, 0.88f));
                    },
                    color);
                break;
            case Icon::Pause:
                r.Shape(
                    [](Vector2 p) {
                        return InRect(p, 0.26f, 0.2f, 0.42f, 0.8f) || InRect(p, 0.58f, 0.2f, 0.74f, 0.8f);
                    },
                    color);
                break;
            case Icon::Play:
                r.Shape([](Vector2 p) { return InPolygon(p, {{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}); }, color);
                break;
            case Icon::Restart:
                r.Shape(
                    [c](Vector2 p) {
                        const float a = AngleOf(p, c);
                        // The ring is broken from 250 to 300 degrees, around the top at 270, and
                        // the arrowhead pointing right sits at that gap.
                        return (InRing(p, c, 0.24f, 0.34f) && (a < 250.f || a > 300.f)) ||
                               InPolygon(p, {{0.5f, 0.06f}, {0.68f, 0.21f}, {0.5f, 0.34f}});
                    },
                    color);
                break;
            case Icon::Next:
                r.Shape(
                    [](Vector2 p) {
                        return InPolygon(p, {{0.14f, 0.2f}, {0.5f, 0.5f}, {0.14f, 0.8f}}) ||
                               InPolygon(p, {{0.46f, 0.2f}, {0.82f, 0.5f}, {0.46f, 0.8f}}) ||
                               InRect(p, 0.8f, 0.2f, 0.88f, 0.8f);
                    },
                    color);
                break;
            case Icon::Close:
                r.Shape(
                    [](Vector2 p) {
                        return NearSegment(p, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.07f) ||
                               NearSegment(p, {0.22f, 0.78f}, {0.78f, 0.22f}, 0.07f);
                    },
                    color);
                break;
            case Icon::Settings:
                r.Shape(
                    [c](Vector2 p) {
                        const float a = AngleOf(p, c);
                        // The pattern repeats every 45 degrees, giving eight teeth. At 30 degrees
                        // the remainder is 7.5, a tooth reaching 0.42; at 10 degrees it is 32.5, a
                        // gap ending at 0.33.
                        const bool tooth = std::fmod(a + 22.5f, 45.f) < 22.f;
                        return InRing(p, c, 0.14f, tooth ? 0.42f : 0.33f);
                    },
                    color);
                break;
        }
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::CardFace(int width, int height) {
    return Drawn(Key("CardFace", width, height), [&] {
        // A tenth of the shorter side keeps the radius within RoundedRect's limit; a card of 200
        // by 300 gets radius 20 and border 6.
        auto t = RoundedRect(width, height, std::min(width, height) / 10, {0.98f, 0.96f, 0.9f, 1.f},
                             {0.85f, 0.6f, 0.05f, 1.f}, std::max(2, width / 30));
        return t;
    });
}

std::shared_ptr<Texture> SpriteFactory::CardBack(int width, int height) {
    return Drawn(Key("CardBack", width, height), [&] {
        // The lattice is painted onto the copy that Drawn returns, so the plain rectangle kept
        // under its own key stays unmarked.
        auto t = RoundedRect(width, height, std::min(width, height) / 10, {0.12f, 0.3f, 0.7f, 1.f},
                             {0.95f, 0.95f, 1.f, 1.f}, std::max(2, width / 30));
        // A diamond lattice so the back reads as the back at a glance.
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                const Vector4 p = t->GetPixel(x, y);
                // The fill has red 0.12 and the border 0.95, so red above 0.5 marks the border;
                // the alpha test leaves out the corners and soft edges.
                if (p.w < 0.99f || p.x > 0.5f) continue;  // the border stays plain
                const int step = std::max(6, width / 8);
                // Two families of diagonals, each 2 pixels wide. The added 400 steps do not change
                // the remainder but keep x - y from going negative: with step 25, x 3 and y 10
                // give 18, whereas -7 % 25 is -7 and would count as a line.
                if ((x + y) % step < 2 || (x - y + 4 * step * 100) % step < 2)
                    t->SetPixel(x, y, {0.2f, 0.42f, 0.85f, 1.f});
            }
        t->MarkChanged();
        return t;
    });
}

std::shared_ptr<Texture> SpriteFactory::RadarDisc(int size) {
    return Drawn(Key("RadarDisc", size), [&] {
        Raster r(size, size, "RadarDisc");
        const Vector2 c{0.5f, 0.5f};
        r.Shape([c](Vector2 p) { return InCircle(p, c, 0.5f); }, {0.05f, 0.2f, 0.08f, 0.7f});
        r.Shape(
            [c](Vector2 p) {
                // Three rings and a cross; the cross is limited to radius 0.47 so that it ends at
                // the outer ring. At size 256 its lines are about 3 pixels wide.
                return InRing(p, c, 0.47f, 0.5f) || InRing(p, c, 0.32f, 0.335f) || InRing(p, c, 0.16f, 0.175f) ||
                       (InCircle(p, c, 0.47f) && (std::abs(p.x - 0.5f) < 0.006f || std::abs(p.y - 0.5f) < 0.006f));
            },
            {0.3f, 0.9f, 0.4f, 0.9f});
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::RadarBlip(int size, const Vector4& color) {
    return Drawn(Key("RadarBlip", size, color), [&] {
        Raster r(size, size, "RadarBlip");
        // The dark disc goes first and stays visible as an outline 0.12 wide.
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.5f}, 0.5f); }, {0.f, 0.f, 0.f, 0.6f});
        r.Shape([](Vector2 p) { return InCircle(p, {0.5f, 0.5f}, 0.38f); }, color);
        return r.Done();
    });
}

std::shared_ptr<Texture> SpriteFactory::RadarSweep(int size) {
    return Drawn(Key("RadarSweep", size), [&] {
        auto t = std::make_shared<Texture>(std::max(1, size), std::max(1, size), "RadarSweep");
        const Vector2 c{0.5f, 0.5f};
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x) {
                const Vector2 p{(x + 0.5f) / size, (y + 0.5f) / size};
                // Ends where the outer ring of RadarDisc begins.
                if (!InCircle(p, c, 0.47f)) continue;
                // A fading wedge trailing behind the line that points straight up.
                const float behind = std::fmod(AngleOf(p, c) - 270.f + 360.f, 360.f);
                // Straight up is 270 degrees. A point at 240 has behind 330 and fromLine 30, so
                // its alpha is 0.45 x 0.5 = 0.225; at 210 the wedge has faded to 0.
                const float fromLine = 360.f - behind;
                if (fromLine > 60.f) continue;
                t->SetPixel(x, y, {0.4f, 1.f, 0.5f, 0.45f * (1.f - fromLine / 60.f)});
            }
        t->MarkChanged();
        return t;
    });
}

std::shared_ptr<Texture> SpriteFactory::RadarCompass(int size) {
    return Drawn(Key("RadarCompass", size), [&] {
        Raster r(size, size, "RadarCompass");
        // A red marker at the top edge and a white arrowhead with a notched tail in the middle,
        // both pointing up.
        r.Shape(
            [](Vector2 p) {
                return InPolygon(p, {{0.5f, 0.02f}, {0.56f, 0.14f}, {0.44f, 0.14f}});
            },
            {1.f, 0.3f, 0.2f, 1.f});
        r.Shape(
            [](Vector2 p) {
                return InPolygon(p, {{0.5f, 0.42f}, {0.58f, 0.58f}, {0.5f, 0.54f}, {0.42f, 0.58f}});
            },
            {1.f, 1.f, 1.f, 1.f});
        return r.Done();
    });
}

// Draws anew on each call, without Drawn and its caches.
std::shared_ptr<Texture> SpriteFactory::AppIcon(int size) {
    // A monster truck side on, in the player's orange, on a dark rounded tile.
    Raster r(size, size, "AppIcon");
    r.Shape([](Vector2 p) { return InRoundedRect(p, 0.02f, 0.02f, 0.98f, 0.98f, 0.18f); }, {0.12f, 0.14f, 0.18f, 1.f});
    r.Shape([](Vector2 p) { return InRoundedRect(p, 0.14f, 0.36f, 0.86f, 0.56f, 0.04f); }, {0.9f, 0.45f, 0.08f, 1.f});
    r.Shape([](Vector2 p) { return InRoundedRect(p, 0.36f, 0.22f, 0.68f, 0.4f, 0.04f); }, {0.9f, 0.45f, 0.08f, 1.f});
    r.Shape([](Vector2 p) { return InRect(p, 0.42f, 0.26f, 0.63f, 0.36f); }, {0.55f, 0.7f, 0.85f, 1.f});
    // The wheels come last because they reach up to 0.51, over the body's lower edge at 0.56.
    for (float x : {0.3f, 0.7f}) {
        r.Shape([x](Vector2 p) { return InCircle(p, {x, 0.68f}, 0.17f); }, {0.05f, 0.05f, 0.06f, 1.f});
        r.Shape([x](Vector2 p) { return InCircle(p, {x, 0.68f}, 0.07f); }, {0.75f, 0.75f, 0.78f, 1.f});
    }
    return r.Done();
}
