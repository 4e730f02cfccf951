// Draws the game's desktop icon with its own sprite code, at build time: the game ships no
// image files. Usage: make_icon OUT.png [SIZE]
#include <cstdio>
#include <cstdlib>

#include "platform/render/PngWriter.h"
#include "presentation/SpriteFactory.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [SIZE]\n", argv[0]);
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: SIZE must be 16 to 1024\n", argv[0]);
        return 2;
    }
    const auto icon = SpriteFactory::AppIcon(size);
    return engine::WritePng(argv[1], size, size, icon->pixels()) ? 0 : 1;
}
