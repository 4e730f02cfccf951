/*
 * Declares static functions that each return a texture through a shared pointer, so a picture
 * lives as long as some holder keeps it. Sizes are whole numbers and colours are four floats,
 * where Vector4(1.f) is opaque white.
 */
#pragma once

#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace engine {

// The game ships no image files: every sprite is drawn here, antialiased, white or in the
// given colours on a transparent background so widgets can tint them.
class SpriteFactory {
public:
    enum class Direction { Left, Right, Up, Down };
    enum class Icon { Music, Sound, SoundOff, Home, Pause, Play, Restart, Next, Close, Settings };

    static std::shared_ptr<Texture> WhitePixel();
    static std::shared_ptr<Texture> Circle(int size, const Vector4& color = Vector4(1.f));
    // The default colour is an opaque yellow, with red 1, green 0.82 and blue 0.1.
    static std::shared_ptr<Texture> Star(int size, bool filled, const Vector4& color = {1.f, 0.82f, 0.1f, 1.f});
    static std::shared_ptr<Texture> Padlock(int size, bool open = false);
    static std::shared_ptr<Texture> Coin(int size);
    static std::shared_ptr<Texture> Arrow(int size, Direction direction, const Vector4& color = Vector4(1.f));
    static std::shared_ptr<Texture> RoundButton(int size, const Vector4& color);
    // With the last two arguments left out, the border has zero alpha and zero width.
    static std::shared_ptr<Texture> RoundedRect(int width, int height, int radius, const Vector4& color,
                                                const Vector4& border = Vector4(0.f), int borderWidth = 0);
    // The icon is chosen by enumerator, and leaving out the colour gives white, ready for tinting.
    static std::shared_ptr<Texture> MakeIcon(Icon icon, int size, const Vector4& color = Vector4(1.f));
    static std::shared_ptr<Texture> CardFace(int width, int height);
    static std::shared_ptr<Texture> CardBack(int width, int height);
    static std::shared_ptr<Texture> RadarDisc(int size);
    static std::shared_ptr<Texture> RadarBlip(int size, const Vector4& color);
    static std::shared_ptr<Texture> RadarSweep(int size);
    static std::shared_ptr<Texture> RadarCompass(int size);
};

}  // namespace engine
