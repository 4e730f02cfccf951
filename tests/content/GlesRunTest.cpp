#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/WindowedGame.h"

using engine::test::WindowedGame;

namespace {

// Every kind of screen runs through an OpenGL ES 3.0 context (what a phone has), with every
// shader built and nothing logged as an error: the menu, the garage, the sandbox, a level
// and countdown starts.
TEST(GlesRunTest, EveryScreenRunsOnAnOpenGlEsContext) {
    if (const std::string why = WindowedGame::Missing(); !why.empty()) GTEST_SKIP() << why;
    const char* screens[] = {"",
                             "--scene garage",
                             "--scene sandbox",
                             "--mode 0 --level 1",
                             "--mode 5 --level 1",
                             "--mode 2 --level 3 --quality high"};
    int n = 0;
    for (const char* screen : screens) {
        SCOPED_TRACE(*screen ? screen : "the main menu");
        const std::string name = "gles_run_" + std::to_string(n++);
        const auto run = WindowedGame::Start(name,
                                             std::string("--gles ") + screen +
                                                 " --width 640 --height 360 --after 1 --screenshot \"" +
                                                 WindowedGame::Shot(name).string() + "\"",
                                             "640x360");
        ASSERT_TRUE(run.exitedCleanly) << run.log;
        EXPECT_NE(run.log.find("OpenGL ES 3"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
        EXPECT_TRUE(std::filesystem::exists(run.shot()));
    }
}

}  // namespace
