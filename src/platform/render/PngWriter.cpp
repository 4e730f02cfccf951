/*
 * Encodes RGBA8 pixels to PNG in memory with stb_image_write, then passes the bytes to
 * AtomicFile::Write. Bad sizes are turned away before encoding, and each way out of WritePng logs
 * a line.
 */
#include "platform/render/PngWriter.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <string>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The cast comes first so the product is worked out in size_t, not int. A 2 × 2 image needs 16
    // bytes; extra bytes are allowed and ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Screenshot: no image to write to '" + path + "'");
        return false;
    }
    // Encoded in memory and written beside the file, then renamed over it: a failed write
    // leaves what was there.
    std::string png;
    // It captures nothing, so it converts to the plain function pointer stb takes; the string
    // travels through `context`.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The order matters: the file is touched only once encoding has succeeded and given some
    // bytes. The stride of width * 4 means rows are packed without padding.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty() ||
        !AtomicFile::Write(
            path, [&](std::ostream& out) { out.write(png.data(), static_cast<std::streamsize>(png.size())); })) {
        Log::Error("Screenshot: could not write '" + path + "'");
        return false;
    }
    Log::Info("Screenshot: wrote '" + path + "' (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return true;
}

}  // namespace engine
