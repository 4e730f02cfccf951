#include <gtest/gtest.h>

#include <string>

#include "support/WindowedGame.h"

using engine::test::WindowedGame;

namespace {

// While a start camera shows the level, the follow camera under it is hidden by it and
// must cost nothing: one 3D view a frame, through the whole countdown.
TEST(StartCameraViewsTest, TheCountdownsStartCamerasAreTheOnlyViewDrawn) {
    if (const std::string why = WindowedGame::Missing(); !why.empty()) GTEST_SKIP() << why;
    // The free style and the death race open on the countdown, whose first start camera
    // shows from the second second.
    for (const char* mode : {"5", "2"}) {
        SCOPED_TRACE(std::string("mode ") + mode);
        const std::string name = std::string("start_camera_views_") + mode;
        const auto run = WindowedGame::Start(name,
                                             std::string("--mode ") + mode +
                                                 " --level 1 --width 640 --height 360 --after 3 --screenshot \"" +
                                                 WindowedGame::Shot(name).string() + "\"",
                                             "640x360");
        ASSERT_TRUE(run.exitedCleanly) << run.log;
        EXPECT_NE(run.log.find("at most 1 view a frame"), std::string::npos) << run.log;
    }
}

}  // namespace
