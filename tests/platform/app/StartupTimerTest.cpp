/*
 * Checks that each startup mark logs one line at debug level and none when the log starts at Info.
 */
#include <gtest/gtest.h>

#include "platform/app/StartupTimer.h"
#include "platform/core/LogCapture.h"

using namespace engine;

namespace {

TEST(StartupTimerTest, EachMarkLogsItsPhaseAndTheTimeSinceTheStartAtDebugLevel) {
    LogCapture log(LogLevel::Debug);
    StartupTimer timer;
    timer.Mark("window");
    timer.Mark("scene build");
    ASSERT_EQ(log.lines().size(), 2u) << log.Dump();
    EXPECT_EQ(log.lines()[0].level, LogLevel::Debug);
    // rfind with position 0 matches only at the start of the line, so this tests the prefix. The
    // times vary from run to run and are not compared.
    EXPECT_EQ(log.lines()[0].text.rfind("Startup: window ", 0), 0u) << log.lines()[0].text;
    EXPECT_EQ(log.lines()[1].text.rfind("Startup: scene build ", 0), 0u) << log.lines()[1].text;
    EXPECT_NE(log.lines()[1].text.find(" ms, at "), std::string::npos);
    EXPECT_GE(timer.elapsedMs(), 0.0);
}

TEST(StartupTimerTest, WritesNothingAboveDebugLevel) {
    LogCapture log(LogLevel::Info);
    StartupTimer timer;
    timer.Mark("window");
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

}  // namespace
