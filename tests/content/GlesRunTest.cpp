#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every kind of screen runs through an OpenGL ES 3.0 context (what a phone has), with every
// shader built and nothing logged as an error: the menu, the garage, the sandbox, a level
// and a countdown start.
TEST(GlesRunTest, EveryScreenRunsOnAnOpenGlEsContext) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const char* screens[] = {"",
                             "--scene garage",
                             "--scene sandbox",
                             "--mode 0 --level 1",
                             "--mode 5 --level 1",
                             "--mode 2 --level 3 --quality high"};
    int n = 0;
    for (const char* screen : screens) {
        SCOPED_TRACE(*screen ? screen : "the main menu");
        const fs::path dir = fs::path(binDir) / ("gles_run_" + std::to_string(n++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path log = dir / "log.txt";
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 640x360x24\" \"" +
                                exe.string() + "\" --gles " + screen + " --width 640 --height 360 --data-dir \"" +
                                (dir / "data").string() + "\" --screenshot \"" + (dir / "shot.png").string() +
                                "\" --after 1 > \"" + log.string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
        EXPECT_NE(text.str().find("OpenGL ES 3"), std::string::npos) << text.str();
        EXPECT_EQ(text.str().find("[error]"), std::string::npos) << text.str();
        EXPECT_TRUE(fs::exists(dir / "shot.png"));
    }
}

}  // namespace
