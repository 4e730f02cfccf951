/*
 * Keeps one file per key and reads it back as a texture. Both directions share one layout: a fixed
 * header, the key, the texture's name, then the RGBA pixels and nothing after them. Store refuses
 * sizes and text lengths that Load would reject, and Load checks each part before it relies on it,
 * giving null at the first mismatch.
 */
#include "platform/render/TextureCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/AtomicFile.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'K', 'T', 'T', 'E', 'X', '1', '\n', '\0'};
// Larger than any texture the game draws; a header claiming more is damaged.
constexpr std::int32_t kMaxSide = 16384;
constexpr std::int32_t kMaxText = 4096;

// Written and read as raw bytes, so the order and widths of the fields are the file format: 8 + 4
// × 4 + 4 = 28 bytes, with integers in the machine's own byte order. A changed field needs a
// changed kMagic, or older files would be misread.
struct Header {
    char magic[8];
    std::int32_t width, height;
    std::int32_t keyLength, nameLength;
    std::uint8_t linearFiltering, repeat, unused[2];
};

}  // namespace

std::filesystem::path TextureCache::FileOf(const std::string& key) const {
    // Keys are long and hold any character: the file is named by a hash of the key, and the
    // key itself is kept inside to tell two keys of one hash apart.
    std::uint64_t hash = 1469598103934665603ull;
    // The loop takes unsigned char because a signed char above 127 would sign-extend and give
    // another file name on some platforms. The product wraps modulo 2^64.
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.tex", static_cast<unsigned long long>(hash));
    return folder_ / name;
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& key) const {
    std::ifstream in(FileOf(key), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    // The lengths are checked before they size the strings below: a negative one cast to size_t
    // would ask for a huge allocation.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.width <= 0 || h.height <= 0 || h.width > kMaxSide ||
        h.height > kMaxSide || h.keyLength < 0 || h.keyLength > kMaxText || h.nameLength < 0 ||
        h.nameLength > kMaxText || h.linearFiltering > 1 || h.repeat > 1)
        return nullptr;
    std::string storedKey(static_cast<std::size_t>(h.keyLength), '\0'),
        name(static_cast<std::size_t>(h.nameLength), '\0');
    // When two keys share a hash, the later Store replaces the file and the earlier key then reads
    // as absent.
    if (!in.read(storedKey.data(), h.keyLength) || storedKey != key || !in.read(name.data(), h.nameLength))
        return nullptr;
    auto texture = std::make_shared<Texture>(h.width, h.height, name);
    auto& pixels = texture->mutablePixels();
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return nullptr;
    if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // longer than it says
    texture->linearFiltering = h.linearFiltering != 0;
    texture->repeat = h.repeat != 0;
    // Writing through mutablePixels leaves the version alone, so the change is announced here for
    // the renderer.
    texture->MarkChanged();
    return texture;
}

bool TextureCache::Store(const std::string& key, const Texture& texture) const {
    if (texture.width() <= 0 || texture.height() <= 0 || texture.width() > kMaxSide || texture.height() > kMaxSide ||
        texture.pixels().size() !=
            static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4 ||
        key.size() > static_cast<std::size_t>(kMaxText) || texture.name().size() > static_cast<std::size_t>(kMaxText))
        return false;
    return AtomicFile::Write(FileOf(key), [&](std::ostream& out) {
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.width = texture.width();
        h.height = texture.height();
        h.keyLength = static_cast<std::int32_t>(key.size());
        h.nameLength = static_cast<std::int32_t>(texture.name().size());
        h.linearFiltering = texture.linearFiltering ? 1 : 0;
        h.repeat = texture.repeat ? 1 : 0;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(key.data(), static_cast<std::streamsize>(key.size()));
        out.write(texture.name().data(), static_cast<std::streamsize>(texture.name().size()));
        out.write(reinterpret_cast<const char*>(texture.pixels().data()),
                  static_cast<std::streamsize>(texture.pixels().size()));
    });
}

}  // namespace engine
