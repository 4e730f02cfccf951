#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/SkyPreview.h"
#include "support/PngPicture.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    std::optional<engine::test::PngPicture> image;
    int w = 0, h = 0;
    const unsigned char* px = nullptr;
    double Luma(int x, int y) const {
        const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    // Light and nearly grey: a cloud, not the blue sky round it.
    bool White(int x, int y) const {
        const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
        return Luma(x, y) > 180.0 && p[2] < p[0] + 25;
    }
};

// How sharply each column of a box differs from the next, averaged down the box: clouds
// change smoothly, a seam is one column whose step stands far above the others.
struct ColumnSteps {
    double largest = 0.0, typical = 0.0;
    int where = -1;
    // Pixels of cloud.
    long cloudy = 0, pixels = 0;
};

ColumnSteps Steps(const Picture& pic, int x0, int y0, int x1, int y1) {
    std::vector<double> steps;
    ColumnSteps out;
    for (int x = x0; x + 1 < x1; ++x) {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y) {
            sum += std::abs(pic.Luma(x + 1, y) - pic.Luma(x, y));
            out.cloudy += pic.White(x, y);
            ++out.pixels;
        }
        const double step = sum / (y1 - y0);
        if (step > out.largest) out.largest = step, out.where = x;
        steps.push_back(step);
    }
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 9 / 10), steps.end());
    out.typical = steps[steps.size() * 9 / 10];
    return out;
}

// The drawn sky, looked at towards the four compass points: the clouds run on without a
// break across every view, including the one where the heading's angle wraps round.
TEST(SkyScreenshotTest, CloudsRunOnWithoutASeamAtEveryHeading) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // Through desktop OpenGL and through OpenGL ES alike.
    for (const char* context : {"", " --gles"}) {
        SCOPED_TRACE(*context ? "OpenGL ES" : "OpenGL");
        const fs::path out = fs::path(binDir) / (*context ? "sky_screenshot_gles.png" : "sky_screenshot.png");
        fs::remove(out);
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" +
                                exe.string() + "\"" + context + " --quality high --scene " + SkyPreview::kName +
                                " --screenshot \"" + out.string() + "\" --after 0.1 > \"" + out.string() +
                                ".log\" 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << out << ".log";
        Picture pic;
        pic.image = engine::test::PngPicture::Load(out);
        ASSERT_TRUE(pic.image.has_value());
        pic.w = pic.image->width();
        pic.h = pic.image->height();
        pic.px = pic.image->data();
        const int qw = pic.w / 2, qh = pic.h / 2;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("heading " + std::to_string(static_cast<int>(SkyPreview::kHeadings[i])));
            const int x0 = (i % 2) * qw, y0 = (i / 2) * qh;
            // The upper part of the quarter: sky with clouds, above the horizon's haze.
            const ColumnSteps s = Steps(pic, x0 + 2, y0 + qh / 20, x0 + qw - 2, y0 + qh * 6 / 10);
            EXPECT_GT(s.cloudy, s.pixels / 400) << "no clouds to look at";
            EXPECT_LT(s.largest, std::max(4.0 * s.typical, 1.0)) << "a break in the clouds at x = " << s.where;
        }
    }
}

}  // namespace
