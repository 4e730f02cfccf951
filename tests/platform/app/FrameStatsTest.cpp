/*
 * Checks the frame rate, longest frame and CPU averages that FrameStats draws from the frames
 * added to it.
 */
#include <gtest/gtest.h>

#include "platform/app/FrameStats.h"

using namespace engine;

namespace {

// The first frame pays for the scene's start and would hide what play costs.
TEST(FrameStatsTest, TheFirstFrameIsLeftOutOfTheRateAndTheLongestFrame) {
    FrameStats stats;
    stats.Add(0.500, 0.400, 3);
    for (double seconds : {0.030, 0.045, 0.025, 0.020}) stats.Add(seconds, seconds / 2.0, 1);
    // The four counted frames last 0.120 s, hence 33.3 fps, and their CPU halves add up to 60 ms,
    // 15 each. The first frame's 3 views are left out too.
    EXPECT_EQ(stats.frames(), 4);
    EXPECT_NEAR(stats.framesPerSecond(), 4.0 / 0.120, 1e-9);
    EXPECT_NEAR(stats.longestMs(), 45.0, 1e-9);
    EXPECT_NEAR(stats.cpuMsPerFrame(), 15.0, 1e-9);
    EXPECT_EQ(stats.Summary(),
              "Frames: 4 in 0.1 s, 33.3 fps, longest 45.0 ms (frame 2), main thread 15.0 ms CPU a frame, at most 1 "
              "view a frame");
}

TEST(FrameStatsTest, ARunOfOneFrameReportsNothingMeasured) {
    FrameStats stats;
    stats.Add(0.5, 0.5, 1);
    EXPECT_EQ(stats.frames(), 0);
    EXPECT_EQ(stats.framesPerSecond(), 0.0);
    EXPECT_EQ(stats.longestMs(), 0.0);
    EXPECT_EQ(stats.mostViews(), 0);
}

}  // namespace
