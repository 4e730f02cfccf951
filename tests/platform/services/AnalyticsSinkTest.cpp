/*
 * Checks that the file sink appends each accepted event as one line of timestamp, tab and name,
 * and that a bad name, a full disk or an unusable path never leaves part of a line behind. The
 * fixture installs a fake wall clock that moves only when advanced, so the log can be compared
 * byte for byte. Failures are logged and not thrown, which is why the tests read them through
 * LogCapture.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/core/LogCapture.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/FakeWallClock.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

struct AnalyticsSinkTest : ::testing::Test {
    test::TempDir dir;
    // Not owned: the fake belongs to clockScope, and this pointer is good only while that scope
    // lives.
    FakeWallClock* clock = nullptr;
    std::unique_ptr<WallClock::Scope> clockScope;

    void SetUp() override {
        auto fake = std::make_unique<FakeWallClock>(*DateTime::FromParts(2026, 12, 23, 9, 5, 7), 60);
        // Taken before the move below, which empties fake.
        clock = fake.get();
        clockScope = std::make_unique<WallClock::Scope>(std::move(fake));
    }
};

TEST_F(AnalyticsSinkTest, AppendsOneTimestampedLinePerEventInTheDataDirectory) {
    auto sink = AnalyticsFileSink::InDataDirectory(dir.path());
    EXPECT_EQ(sink->path(), dir / "analytics.log");
    sink->LogEvent("MoreGames");
    clock->Advance(TimeSpan::FromMilliseconds(1250));
    sink->LogEvent("User_Completed_LevelNo_3Derby");
    // A new sink on the same file keeps what was there.
    AnalyticsFileSink again(dir / "analytics.log");
    again.LogEvent("HourlyBonusCollected");
    EXPECT_EQ(test::ReadBytes(dir / "analytics.log"),
              "2026-12-23 09:05:07.000\tMoreGames\n"
              "2026-12-23 09:05:08.250\tUser_Completed_LevelNo_3Derby\n"
              "2026-12-23 09:05:08.250\tHourlyBonusCollected\n");
}

TEST_F(AnalyticsSinkTest, AnEventAfterATornLastLineStartsOnALineOfItsOwn) {
    const auto file = dir / "analytics.log";
    test::WriteBytes(file, "2026-12-23 09:05:06.000\tMoreGames\n2026-12-23 09:05:0");
    // The file ends without a newline, so the sink must write one before its first event. Garage
    // then follows Play with no blank line between them.
    AnalyticsFileSink sink(file);
    sink.LogEvent("Play");
    sink.LogEvent("Garage");
    EXPECT_EQ(test::ReadBytes(file),
              "2026-12-23 09:05:06.000\tMoreGames\n2026-12-23 09:05:0\n"
              "2026-12-23 09:05:07.000\tPlay\n"
              "2026-12-23 09:05:07.000\tGarage\n");
}

TEST_F(AnalyticsSinkTest, RefusesNamesThatWouldBreakTheLineFormat) {
    AnalyticsFileSink sink(dir / "analytics.log");
    LogCapture log;
    // Tab and newline are the format's own separators. The check comes before the file is opened,
    // so refused names do not even create it.
    for (const char* bad : {"", "Two\nLines", "Tab\tInside"}) sink.LogEvent(bad);
    EXPECT_EQ(log.Count("refused", LogLevel::Warning), 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.log"));
}

TEST_F(AnalyticsSinkTest, AnUnwritableLogIsReportedOncePerOutage) {
    const auto missing = dir / "not-yet" / "analytics.log";
    AnalyticsFileSink sink(missing);
    LogCapture log;
    sink.LogEvent("A");
    sink.LogEvent("B");
    EXPECT_FALSE(sink.healthy());
    EXPECT_EQ(log.Count("cannot append", LogLevel::Error), 1);
    std::filesystem::create_directory(dir / "not-yet");
    // The folder now exists, so the same sink recovers by itself. A and B were dropped, not
    // queued: only C reaches the file.
    sink.LogEvent("C");
    EXPECT_TRUE(sink.healthy());
    EXPECT_EQ(test::ReadBytes(missing), "2026-12-23 09:05:07.000\tC\n");
}

TEST(AnalyticsCurrentTest, TheInstalledSinkReceivesEventsUntilItsScopeEnds) {
    auto recorder = std::make_unique<AnalyticsRecorder>();
    AnalyticsRecorder* events = recorder.get();
    {
        AnalyticsSink::Scope scope(std::move(recorder));
        AnalyticsSink::Current().LogEvent("Play");
        AnalyticsSink::Current().LogEvent("Play");
        EXPECT_EQ(events->Count("Play"), 2);
        EXPECT_EQ(&AnalyticsSink::Current(), events);
    }
    LogCapture log;
    AnalyticsSink::Current().LogEvent("AfterScope");  // the default sink only logs
    EXPECT_EQ(log.Count("Analytics: AfterScope", LogLevel::Debug), 1);
}

TEST_F(AnalyticsSinkTest, AnEventIsAppendedWholeOrNotAtAllWhenTheDiskFills) {
    const auto file = dir / "analytics.log";
    const std::string first = "2026-12-23 09:05:07.000\tMoreGames\n";
    AnalyticsFileSink sink(file);
    sink.LogEvent("MoreGames");
    ASSERT_EQ(test::ReadBytes(file), first);
    // The file may grow by seven bytes more: the next event ("2026-12") is cut mid-line, as a
    // full disk would cut it.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing beyond the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the sink can handle.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges.
    small.rlim_cur = first.size() + 7;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        LogCapture log;
        sink.LogEvent("Play");
        EXPECT_EQ(log.Count("events are being lost", LogLevel::Error), 1);
    }
    // The limit is restored before the signal's handling, so no write can meet the small limit
    // with the default action in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    // The seven bytes that did fit have been taken out again, so Garage starts on a clean line.
    EXPECT_EQ(test::ReadBytes(file), first);
    sink.LogEvent("Garage");
    EXPECT_EQ(test::ReadBytes(file), first + "2026-12-23 09:05:07.000\tGarage\n");
}

TEST_F(AnalyticsSinkTest, ALinkWhereTheLogShouldBeIsLeftAlone) {
    test::TempDir elsewhere;
    const auto victim = elsewhere / "victim.txt";
    test::WriteBytes(victim, "keep me");
    // A plain append would follow the link and write into the other folder's file.
    std::filesystem::create_symlink(victim, dir / "analytics.log");
    LogCapture log;
    AnalyticsFileSink sink(dir / "analytics.log");
    sink.LogEvent("Play");
    EXPECT_EQ(test::ReadBytes(victim), "keep me");
    EXPECT_EQ(log.Count("symbolic link", LogLevel::Error), 1);
}

}  // namespace
