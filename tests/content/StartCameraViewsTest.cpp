#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// While a start camera shows the level, the follow camera under it is hidden by it and
// must cost nothing: one 3D view a frame, through the whole countdown.
TEST(StartCameraViewsTest, TheCountdownsStartCamerasAreTheOnlyViewDrawn) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The free style and the death race open on the countdown, whose first start camera
    // shows from the second second.
    for (const char* mode : {"5", "2"}) {
        SCOPED_TRACE(std::string("mode ") + mode);
        const fs::path dir = fs::path(binDir) / (std::string("start_camera_views_") + mode);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path log = dir / "log.txt";
        const std::string cmd =
            "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 640x360x24\" \"" + exe.string() + "\" --mode " +
            mode + " --level 1 --width 640 --height 360 --data-dir \"" + (dir / "data").string() +
            "\" --screenshot \"" + (dir / "shot.png").string() + "\" --after 3 > \"" + log.string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
        EXPECT_NE(text.str().find("at most 1 view a frame"), std::string::npos) << text.str();
    }
}

}  // namespace
