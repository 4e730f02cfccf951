// Lays pictures side by side, smaller, on one sheet for review (scripts/gallery makes one a
// mode), and prints each picture's mean grey overall and over its lower half, where the
// track the player drives on is. Usage: contact_sheet OUT.png COLUMNS IN.png ...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/PngPicture.h"
#include "platform/render/PngWriter.h"

// Works in two passes: load and measure every picture, then shrink them onto the sheet. Returns 2
// for bad arguments and 1 when a picture cannot be read or the sheet cannot be written.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.png COLUMNS IN.png ...\n", argv[0]);
        return 2;
    }
    // Text that is not a number gives 0 here, which the range check turns away.
    const int columns = std::atoi(argv[2]);
    if (columns < 1 || columns > 16) {
        std::fprintf(stderr, "%s: COLUMNS must be 1 to 16\n", argv[0]);
        return 2;
    }
    // Each picture shrunk by a quarter each way, averaging 4x4 blocks.
    constexpr int kShrink = 4, kGap = 4;
    const int count = argc - 3;
    int cellW = 0, cellH = 0;
    struct Picture {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba;
    };
    // All pictures are held until the last is read, because the cell size is the largest shrunken
    // width and height among them.
    std::vector<Picture> pictures;
    for (int i = 0; i < count; ++i) {
        std::optional<engine::PngPicture> png = engine::PngPicture::Load(argv[3 + i]);
        if (!png) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[3 + i]);
            return 1;
        }
        Picture p;
        p.w = png->width();
        p.h = png->height();
        p.rgba.assign(png->data(), png->data() + static_cast<std::size_t>(p.w) * p.h * 4);
        double all = 0.0, lower = 0.0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const unsigned char* q = &p.rgba[(static_cast<std::size_t>(y) * p.w + x) * 4];
                // The usual luma weights; they add up to 1, so the result stays within 0 to 255.
                const double l = 0.299 * q[0] + 0.587 * q[1] + 0.114 * q[2];
                all += l;
                if (y >= p.h / 2) lower += l;
            }
        // Dividing by 2.55 turns 0 to 255 into a percentage. With an odd height the middle row
        // belongs to the lower half: of 5 rows, rows 2 to 4 are summed and n less two rows is the
        // divisor.
        const double n = static_cast<double>(p.w) * p.h;
        std::printf("%s: mean grey %.0f%%, lower half %.0f%%\n", argv[3 + i], all / n / 2.55,
                    lower / (n - static_cast<double>(p.w) * (p.h / 2)) / 2.55);
        cellW = std::max(cellW, p.w / kShrink);
        cellH = std::max(cellH, p.h / kShrink);
        pictures.push_back(std::move(p));
    }
    // Rounded up: 7 pictures in 3 columns need 3 rows.
    const int rows = (count + columns - 1) / columns;
    const int sheetW = columns * cellW + (columns + 1) * kGap, sheetH = rows * cellH + (rows + 1) * kGap;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheetW) * sheetH * 4, 24);
    for (int i = 0; i < count; ++i) {
        const Picture& p = pictures[static_cast<std::size_t>(i)];
        // A smaller picture sits at the top left of its cell.
        const int ox = kGap + (i % columns) * (cellW + kGap), oy = kGap + (i / columns) * (cellH + kGap);
        // Whole blocks are taken, so up to three leftover columns or rows at the right and bottom
        // edges are dropped.
        for (int y = 0; y < p.h / kShrink; ++y)
            for (int x = 0; x < p.w / kShrink; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < kShrink; ++dy)
                        for (int dx = 0; dx < kShrink; ++dx)
                            sum +=
                                p.rgba[(static_cast<std::size_t>(y * kShrink + dy) * p.w + x * kShrink + dx) * 4 + c];
                    sheet[(static_cast<std::size_t>(oy + y) * sheetW + ox + x) * 4 + c] =
                        static_cast<std::uint8_t>(sum / (kShrink * kShrink));
                }
    }
    return engine::WritePng(argv[1], sheetW, sheetH, sheet) ? 0 : 1;
}
