#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The smaller copies of an RGBA8 image that minified sampling reads, made on the CPU. A
// software GL driver builds and runs a blit shader, with a flush per level, for each
// glGenerateMipmap; filtering here costs a fraction of that and looks the same.
class MipChain {
public:
    struct Level {
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels;
    };

    // The level below one of `width` × `height`: each side halved, rounded down, at least 1.
    // A pixel is the filtered read at its centre: on even sides the mean of its 2×2 block,
    // on odd sides a linear read between the nearest source pixels.
    static void Next(const std::uint8_t* pixels, int width, int height, Level& out);
};

}  // namespace engine
