/*
 * Keeps each clip as a fixed header followed by its floats, in a file named after the clip. Store
 * writes both parts through AtomicFile, and Load checks one against the other before it builds a
 * clip. Both copy memory byte for byte, so a file suits only machines with the same layout and
 * byte order.
 */
#include "platform/audio/ClipCache.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/AtomicFile.h"

namespace engine {

namespace {
constexpr char kMagic[8] = {'K', 'T', 'C', 'L', 'I', 'P', '1', '\n'};
struct Header {
    char magic[8];
    std::int32_t channels;
    std::int32_t frequency;
    std::int64_t samples;  // floats that follow
};
}  // namespace

AudioClipPtr ClipCache::Load(const std::string& name) const {
    std::ifstream in(FileOf(name), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    // The limits are tested before the vector is sized, so a broken count cannot ask for more than
    // 1 << 28 floats, which is 1 GiB. A stereo count must be even, as left and right alternate.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || (h.channels != 1 && h.channels != 2) || h.frequency <= 0 ||
        h.samples <= 0 || h.samples > (std::int64_t{1} << 28) || h.samples % h.channels != 0)
        return nullptr;
    std::vector<float> samples(static_cast<std::size_t>(h.samples));
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float))))
        return nullptr;
    if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // longer than it says
    return AudioClip::Create(name, std::move(samples), h.channels, h.frequency);
}

bool ClipCache::Store(const AudioClip& clip) const {
    return AtomicFile::Write(FileOf(clip.name()), [&](std::ostream& out) {
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.channels = clip.channels();
        h.frequency = clip.frequency();
        // Counts floats over all channels, not frames: 1000 stereo frames are stored as 2000.
        h.samples = static_cast<std::int64_t>(clip.data().size());
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(clip.data().data()),
                  static_cast<std::streamsize>(clip.data().size() * sizeof(float)));
    });
}

}  // namespace engine
