/*
 * Starts the real game in a window once per case and reads from its log which quality tier the
 * renderer settled on. The stored setting goes into the run's own data folder before launch, a
 * flag may follow on the command line, and the log is searched for the expected line after a clean
 * exit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/SkyPreview.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "support/WindowedGame.h"

using engine::test::WindowedGame;

namespace {

struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* flag;    // nullptr: no --quality
    // The comma after a tier tells a chosen one from one found by auto, which is logged as "low
    // (auto)".
    const char* renderer;
    bool warned;
};

// The tier the renderer takes comes from the player's stored setting, the command line
// overriding it, and on Xvfb's software rasteriser "auto" is the low tier.
TEST(GraphicsQualityTest, TheStoredSettingAndTheCommandLineChooseTheTier) {
    if (const std::string why = WindowedGame::Missing(); !why.empty()) GTEST_SKIP() << why;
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
        const std::string name = "graphics_quality_" + std::to_string(n++);
        const auto run = WindowedGame::Start(name,
                                             std::string("--scene ") + SkyPreview::kName + " --frames 2" +
                                                 (c.flag ? std::string(" --quality ") + c.flag : ""),
                                             "640x360", [&](const std::filesystem::path& data) {
                                                 // Runs on the data folder before the game reads it;
                                                 // without a stored value nothing is written here,
                                                 // which is the first-start case.
                                                 if (c.stored)
                                                     engine::PrefStore::Open(data / engine::PrefStore::kFileName)
                                                         ->SetString(Constant::GraphicsQuality, c.stored);
                                             });
        ASSERT_TRUE(run.exitedCleanly) << run.log;
        EXPECT_NE(run.log.find("a software rasteriser"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(c.renderer), std::string::npos) << run.log;
        // Compares both ways: the message must appear for "shiny" and must be missing otherwise.
        EXPECT_EQ(run.log.find("GraphicsSetting: stored GraphicsQuality 'shiny'") != std::string::npos, c.warned)
            << run.log;
    }
}

}  // namespace
