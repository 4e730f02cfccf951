#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/SkyPreview.h"
#include "support/WindowedGame.h"

using engine::test::Picture;
using engine::test::WindowedGame;

namespace {

// Light and nearly grey: a cloud, not the blue sky round it.
bool White(const Picture& pic, int x, int y) {
    return pic.Luma(x, y) > 180.0 && pic.At(x, y)[2] < pic.At(x, y)[0] + 25;
}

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
            out.cloudy += White(pic, x, y);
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
    if (const std::string why = WindowedGame::Missing(); !why.empty()) GTEST_SKIP() << why;
    // Through desktop OpenGL and through OpenGL ES alike.
    for (const char* context : {"", "--gles"}) {
        SCOPED_TRACE(*context ? "OpenGL ES" : "OpenGL");
        const std::string name = *context ? "sky_screenshot_gles" : "sky_screenshot";
        const auto run =
            WindowedGame::Start(name,
                                std::string(context) + " --quality high --scene " + SkyPreview::kName +
                                    " --after 0.1 --screenshot \"" + WindowedGame::Shot(name).string() + "\"",
                                "1280x720");
        ASSERT_TRUE(run.exitedCleanly) << run.log;
        Picture pic;
        ASSERT_TRUE(pic.Load(run.shot()));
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
