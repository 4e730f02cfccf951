#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/SkyPreview.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* flag;    // nullptr: no --quality
    const char* renderer;
    bool warned;
};

// The tier the renderer takes comes from the player's stored setting, the command line
// overriding it, and on Xvfb's software rasteriser "auto" is the low tier.
TEST(GraphicsQualityTest, TheStoredSettingAndTheCommandLineChooseTheTier) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const Case cases[] = {
        {nullptr, nullptr, "Renderer: quality low (auto)", false},
        {"high", nullptr, "Renderer: quality high,", false},
        {"high", "medium", "Renderer: quality medium,", false},
        {"shiny", nullptr, "Renderer: quality low (auto)", true},
        {"low", "auto", "Renderer: quality low (auto)", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored ") + (c.stored ? c.stored : "nothing") + ", --quality " +
                     (c.flag ? c.flag : "unset"));
        const fs::path dir = fs::path(binDir) / ("graphics_quality_" + std::to_string(n++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.stored)
            engine::PrefStore::Open(dir / engine::PrefStore::kFileName)->SetString(Constant::GraphicsQuality, c.stored);
        const fs::path log = dir / "log.txt";
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 640x360x24\" \"" +
                                exe.string() + "\" --scene " + SkyPreview::kName + " --frames 2 --data-dir \"" +
                                dir.string() + "\"" + (c.flag ? std::string(" --quality ") + c.flag : "") + " > \"" +
                                log.string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
        EXPECT_NE(text.str().find("a software rasteriser"), std::string::npos) << text.str();
        EXPECT_NE(text.str().find(c.renderer), std::string::npos) << text.str();
        EXPECT_EQ(text.str().find("GraphicsSetting: stored GraphicsQuality 'shiny'") != std::string::npos, c.warned)
            << text.str();
    }
}

}  // namespace
