/*
 * Decodes a picture file with stb_image, built into this source as static functions, and copies
 * the result into a PngPicture.
 */
#include "platform/render/PngPicture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<PngPicture> PngPicture::Load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` receives the
    // file's own count and is not used.
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!px) return std::nullopt;
    PngPicture picture;
    picture.width_ = w;
    picture.height_ = h;
    // Copied so that stb's buffer can be freed right away.
    picture.rgba_.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    return picture;
}

}  // namespace engine
