#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

// The textures of the world's surfaces, drawn by code like the sprites (the game ships no
// image files) and kept in the cache folder between start-ups. Each tiles seamlessly and is
// mip-mapped when uploaded. The alpha channel is the surface's gloss (1 = wet or polished).
// Packed dirt, asphalt, concrete and painted metal are near white, for the material's colour
// to give the hue; the others carry their own colour and want a white material.
class SurfaceFactory {
public:
    enum class Surface { PackedDirt, Mud, Asphalt, Concrete, PaintedMetal, Rubber, Wood, Rust };
    static constexpr int kCount = 8;
    static constexpr int kSize = 256;

    // Shared between callers: nobody may edit a surface.
    static std::shared_ptr<engine::Texture> Get(Surface surface);
    // The texture's mean colour (what it reads as from afar).
    static engine::Vector4 Average(Surface surface);
    static const char* Name(Surface surface);

    // Surfaces drawn are kept in the user's cache folder and read back on later start-ups;
    // off, every surface is drawn (the tests keep it off). Either way the surfaces made so
    // far are let go, so the next ones come from where the switch says.
    static void UseDiskCache(bool on);
    static bool usesDiskCache() { return diskCache_; }
    // Names the cache folder: a digest of the sources that draw the surfaces.
    static std::string DiskKey();

private:
    static inline bool diskCache_ = true;
    static inline std::mutex mutex_;
    static inline std::array<std::shared_ptr<engine::Texture>, kCount> made_;
};
