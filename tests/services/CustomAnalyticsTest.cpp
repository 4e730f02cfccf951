/*
 * Sends event names through CustomAnalytics to a recording sink, which must receive them unchanged
 * and in order, while an empty name is dropped with a warning.
 */
#include <gtest/gtest.h>

#include "platform/core/LogCapture.h"
#include "platform/services/AnalyticsRecorder.h"
#include "services/CustomAnalytics.h"

using namespace engine;

TEST(CustomAnalyticsTest, HandsEachNameToTheInstalledSinkAsItIs) {
    auto recorder = std::make_unique<AnalyticsRecorder>();
    // The scope takes ownership of the recorder, so a plain pointer is kept for reading it later.
    AnalyticsRecorder* events = recorder.get();
    AnalyticsSink::Scope scope(std::move(recorder));
    const int level = 7;
    CustomAnalytics::logDesignEvent("User_Completed_LevelNo_" + std::to_string(level) + "Stunt");
    CustomAnalytics::logDesignEvent("MoreGames");
    LogCapture log;
    CustomAnalytics::logDesignEvent("");
    EXPECT_EQ(events->events(), (std::vector<std::string>{"User_Completed_LevelNo_7Stunt", "MoreGames"}));
    EXPECT_EQ(log.Count("refused", LogLevel::Warning), 1);
}
