#pragma once

#include <memory>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

// The game ships no image files: every sprite of the game is drawn here with the platform's
// sprite raster, antialiased, white or in the given colours on a transparent background so
// widgets can tint them.
class SpriteFactory {
public:
    enum class Direction { Left, Right, Up, Down };
    enum class Icon { Music, Sound, SoundOff, Home, Pause, Play, Restart, Next, Close, Settings };

    static std::shared_ptr<engine::Texture> WhitePixel();
    // The desktop icon: a monster truck on a dark rounded tile.
    static std::shared_ptr<engine::Texture> AppIcon(int size);
    static std::shared_ptr<engine::Texture> Circle(int size, const engine::Vector4& color = engine::Vector4(1.f));
    static std::shared_ptr<engine::Texture> Star(int size, bool filled,
                                                 const engine::Vector4& color = {1.f, 0.82f, 0.1f, 1.f});
    static std::shared_ptr<engine::Texture> Padlock(int size, bool open = false);
    static std::shared_ptr<engine::Texture> Coin(int size);
    static std::shared_ptr<engine::Texture> Arrow(int size, Direction direction,
                                                  const engine::Vector4& color = engine::Vector4(1.f));
    static std::shared_ptr<engine::Texture> RoundButton(int size, const engine::Vector4& color);
    static std::shared_ptr<engine::Texture> RoundedRect(int width, int height, int radius, const engine::Vector4& color,
                                                        const engine::Vector4& border = engine::Vector4(0.f),
                                                        int borderWidth = 0);
    static std::shared_ptr<engine::Texture> MakeIcon(Icon icon, int size,
                                                     const engine::Vector4& color = engine::Vector4(1.f));
    static std::shared_ptr<engine::Texture> CardFace(int width, int height);
    static std::shared_ptr<engine::Texture> CardBack(int width, int height);
    static std::shared_ptr<engine::Texture> RadarDisc(int size);
    static std::shared_ptr<engine::Texture> RadarBlip(int size, const engine::Vector4& color);
    static std::shared_ptr<engine::Texture> RadarSweep(int size);
    static std::shared_ptr<engine::Texture> RadarCompass(int size);

    // Drawn sprites are kept in the user's cache folder (CacheDirectory) and read back on
    // later start-ups; off, every sprite is drawn (the tests keep it off).
    static void UseDiskCache(bool on) { diskCache_ = on; }
    static bool usesDiskCache() { return diskCache_; }
    // Names the cache folder: a digest of the sources that draw the sprites.
    static std::string DiskKey();

private:
    static inline bool diskCache_ = true;
};
