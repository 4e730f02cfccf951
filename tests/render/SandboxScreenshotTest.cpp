/*
 * Starts the built program on a virtual display, lets it save a screenshot, and judges that
 * picture by simple pixel statistics. Brightness, contrast and two colour counts replace a
 * comparison with a reference image, so small rendering differences do not matter. The test is
 * skipped when the build directory, the program or xvfb-run is absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

namespace fs = std::filesystem;

namespace {

// Runs the real program under Xvfb and looks at the picture it writes.
TEST(SandboxScreenshotTest, ArenaAndTruckAreOnScreen) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";

    const fs::path out = fs::path(binDir) / "sandbox_screenshot.png";
    // A picture left by an earlier run would otherwise satisfy the existence check below even if
    // this run wrote none.
    fs::remove(out);
    // Mesa's allocations outlive the program; leak reports from it would fail the run.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" + exe.string() +
                            "\" --scene sandbox --screenshot \"" + out.string() + "\" --after 2 > \"" + out.string() +
                            ".log\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << out << ".log";
    ASSERT_TRUE(fs::exists(out));

    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels fixes the stride at four bytes per pixel whatever the file holds;
    // `channels` receives the file's own count.
    unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    double sum = 0, sumSq = 0;
    long orange = 0, skyBlue = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
            const double lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += lum;
            sumSq += lum * lum;
            if (p[0] > 150 && p[1] > 50 && p[1] < 200 && p[2] < 80 && p[0] > p[1] + 50) ++orange;  // the truck's paint
            // Only the top quarter counts as sky, which is rows 0 to 179 of 720.
            if (y < h / 4 && p[2] > p[0] + 20 && p[2] > 150) ++skyBlue;
        }
    stbi_image_free(px);
    const double n = static_cast<double>(w) * h;
    // Rounding can push the variance of a nearly uniform picture slightly below zero, and the
    // square root would then be NaN.
    const double mean = sum / n, stddev = std::sqrt(std::max(0.0, sumSq / n - mean * mean));
    EXPECT_GT(mean, 30.0) << "too dark: nothing lit";
    EXPECT_LT(mean, 240.0) << "washed out";
    EXPECT_GT(stddev, 15.0) << "nearly uniform";
    // With 1280 x 720 = 921600 pixels, the truck needs about 4608 orange ones and the sky about
    // 46080 blue ones, a fifth of the top quarter.
    EXPECT_GT(orange, static_cast<long>(n * 0.005)) << "the truck is not in view";
    EXPECT_GT(skyBlue, static_cast<long>(n * 0.05)) << "no sky at the top";
}

}  // namespace
