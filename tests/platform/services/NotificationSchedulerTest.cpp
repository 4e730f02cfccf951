/*
 * Tests the list of pending notifications in memory and in its JSON file: scheduling, cancelling,
 * taking due entries, reloading and failing. Time comes from a fake clock that moves only when a
 * test moves it, so due times can be compared exactly. A second scheduler opened on the same file
 * stands for a restart of the game. A failed write throws and leaves the list as it was, while an
 * unreadable file is logged and the scheduler starts empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/LogCapture.h"
#include "platform/services/FakeWallClock.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/services/SmallFileSystem.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Fills in many fields so that a round trip through the file shows any that get lost. The message
// has quotes and non-ASCII bytes to exercise the JSON escaping, and 0.5 is exact in binary, so the
// colours can be compared for equality. No repeat interval is set, so a plain sample is due only
// once.
LocalNotification Sample(int id) {
    LocalNotification n;
    n.identifier = id;
    n.title = "Kestrel Trucks";
    n.message = "Come back \"soon\" \xE2\x9C\x93";
    n.tickerText = n.message;
    n.vibrate = true;
    n.vibrationPatternMs = {500, 500, 500};
    n.lights = true;
    n.lightOnMs = 1000;
    n.lightOffMs = 1000;
    n.lightColor = {1, 0, 0, 1};
    n.smallIcon = "star";
    n.smallIconColor = {0, 0.5f, 0, 1};
    n.largeIcon = "app_icon";
    n.delivery = NotificationDelivery::Inexact;
    n.importance = NotificationImportance::Max;
    n.callbackData = "created";
    return n;
}

struct NotificationSchedulerTest : ::testing::Test {
    test::TempDir dir;
    // Borrowed from clockScope, which owns the clock, so it is valid only while that scope lives.
    FakeWallClock* clock = nullptr;
    std::unique_ptr<WallClock::Scope> clockScope;
    DateTime start = *DateTime::FromParts(2026, 12, 23, 10, 0, 0);

    void SetUp() override {
        auto fake = std::make_unique<FakeWallClock>(start, 0);
        // The pointer has to be taken before the clock is moved into the scope.
        clock = fake.get();
        clockScope = std::make_unique<WallClock::Scope>(std::move(fake));
    }
    std::filesystem::path file() const { return dir / "notifications.json"; }
};

TEST_F(NotificationSchedulerTest, PendingNotificationsSurviveARestartWithEveryProperty) {
    {
        auto scheduler = NotificationScheduler::InDataDirectory(dir.path());
        scheduler->Schedule(Sample(1234), TimeSpan(0, 24, 0, 0));
        auto repeating = Sample(7);
        repeating.repeatInterval = TimeSpan(0, 1, 0, 0);
        scheduler->Schedule(repeating, TimeSpan(0, 0, 30, 0));
    }
    NotificationScheduler reopened(file());
    auto pending = reopened.pending();
    ASSERT_EQ(pending.size(), 2u);
    // Scheduled second but due after 30 minutes, so it comes before the one due after 24 hours.
    EXPECT_EQ(pending[0].notification.identifier, 7) << "soonest first";
    EXPECT_EQ(pending[0].notification.repeatInterval, TimeSpan(0, 1, 0, 0));
    EXPECT_EQ(pending[1].notification, Sample(1234));
    EXPECT_EQ(pending[1].scheduledUtc, start);
    EXPECT_EQ(pending[1].dueUtc, start + TimeSpan(0, 24, 0, 0));
}

TEST_F(NotificationSchedulerTest, SchedulingAnIdentifierAgainReplacesItAndCancelRemovesIt) {
    NotificationScheduler scheduler(file());
    scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));
    clock->Advance(TimeSpan(0, 0, 10, 0));
    scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));
    ASSERT_EQ(scheduler.pending().size(), 1u);
    // The delay counts from the second call: 10 minutes on the clock plus 1 hour.
    EXPECT_EQ(scheduler.Find(1)->dueUtc, start + TimeSpan(0, 1, 10, 0));
    scheduler.Cancel(99);  // nothing pending under it: no error
    scheduler.Cancel(1);
    EXPECT_TRUE(scheduler.pending().empty());
    EXPECT_TRUE(NotificationScheduler(file()).pending().empty()) << "the cancel reached the file";
}

TEST_F(NotificationSchedulerTest, FailuresThrowAndChangeNothing) {
    NotificationScheduler scheduler(file());
    scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));

    // The failure comes before the entry is removed, so notification 1 must still be pending at
    // the end.
    scheduler.FailNextCancel("cancel broke");
    EXPECT_THROW(scheduler.Cancel(1), NotificationSchedulerError);
    scheduler.FailNextSchedule("schedule broke");
    try {
        scheduler.Schedule(Sample(2), TimeSpan(0, 1, 0, 0));
        ADD_FAILURE() << "expected an error";
    } catch (const NotificationSchedulerError& e) {
        EXPECT_STREQ(e.what(), "schedule broke");
    }
    // A delay may be zero but not negative.
    EXPECT_THROW(scheduler.Schedule(Sample(3), TimeSpan(0, -1, 0, 0)), NotificationSchedulerError);
    auto badRepeat = Sample(4);
    // An interval of zero could never move a repeat past the present, so it is refused when
    // scheduling.
    badRepeat.repeatInterval = TimeSpan::Zero();
    EXPECT_THROW(scheduler.Schedule(badRepeat, TimeSpan(0, 1, 0, 0)), NotificationSchedulerError);
    ASSERT_EQ(scheduler.pending().size(), 1u);
    EXPECT_EQ(scheduler.pending()[0].notification.identifier, 1);

    // The injected failures are one-shot.
    scheduler.Cancel(1);
    EXPECT_TRUE(scheduler.pending().empty());
}

TEST_F(NotificationSchedulerTest, AFileThatCannotBeWrittenIsAnError) {
    NotificationScheduler scheduler(dir / "missing-folder" / "notifications.json");
    EXPECT_THROW(scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0)), NotificationSchedulerError);
    // The new entry must not stay in memory when the write fails, or it would vanish at the next
    // start.
    EXPECT_TRUE(scheduler.pending().empty()) << "not reported as pending when it was not kept";
}

TEST_F(NotificationSchedulerTest, AWriteErrorNamesItsRealCause) {
    struct Case {
        std::filesystem::path file;
        std::function<void()> prepare;
        std::string cause;
    };
    // Each row pairs an obstacle with the system's own text for it: a missing folder gives ENOENT,
    // and renaming a file onto a folder gives EISDIR.
    const Case cases[] = {
        {dir / "missing-folder" / "notifications.json", [] {}, std::strerror(ENOENT)},
        // Something in the way of the final rename.
        {dir / "in-the-way.json", [this] { std::filesystem::create_directories(dir / "in-the-way.json" / "inside"); },
         std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        NotificationScheduler scheduler(c.file);
        // Run after the constructor, so the obstacle is met by the write and not by the first
        // load.
        c.prepare();
        try {
            scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));
            ADD_FAILURE() << "expected an error for " << c.file;
        } catch (const NotificationSchedulerError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            // "Success" is the usual text for error number 0, which would appear if the number
            // were read after a later call had reset it.
            EXPECT_EQ(message.find("Success"), std::string::npos) << message;
        }
        EXPECT_TRUE(scheduler.pending().empty());
    }
}

TEST_F(NotificationSchedulerTest, AnUnreadableFileThatCannotBeMovedIsKeptAndSchedulingGoesOnInMemory) {
    std::string whyNot;
    // Uses a small file system of its own, because making it read-only stops a rename while the
    // file can still be read. Where it cannot be mounted, the test is skipped with the reason.
    auto disk = test::SmallFileSystem::Mount(dir / "disk", 256 * 1024, &whyNot);
    if (!disk) GTEST_SKIP() << whyNot;
    const auto file = disk->path() / "notifications.json";
    // The torn file has to be written before the disk becomes read-only.
    test::WriteBytes(file, "{ torn");
    ASSERT_TRUE(disk->SetReadOnly(true));

    LogCapture log;
    NotificationScheduler scheduler(file);
    ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find("cannot be moved aside (" + std::string(std::strerror(EROFS)) + ")"), std::string::npos)
        << line;
    // The log must not claim a move that did not happen.
    EXPECT_EQ(line.find("moved to"), std::string::npos) << line;
    // With the bad file still in place, saving would overwrite it, so the scheduler stops writing
    // to disk altogether.
    EXPECT_FALSE(scheduler.persistent());

    // Scheduled with the later one first, so the ordering is shown to work without a file as well.
    scheduler.Schedule(Sample(2), TimeSpan(0, 2, 0, 0));
    scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));
    ASSERT_EQ(scheduler.pending().size(), 2u);
    EXPECT_EQ(scheduler.pending()[0].notification.identifier, 1);
    scheduler.Cancel(2);
    EXPECT_EQ(scheduler.pending().size(), 1u);
    // Working in memory is announced once, at the start, and not again for each change.
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_EQ(test::ReadBytes(file), "{ torn");
}

TEST_F(NotificationSchedulerTest, AFileInAnyOrderLoadsSoonestFirst) {
    {
        NotificationScheduler scheduler(file());
        scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));
        scheduler.Schedule(Sample(2), TimeSpan(0, 3, 0, 0));
        scheduler.Schedule(Sample(3), TimeSpan(0, 2, 0, 0));
    }
    auto doc = nlohmann::json::parse(test::ReadBytes(file()));
    auto& list = doc["notifications"];
    // Whether the file was in order of time (1, 3, 2) or of scheduling (1, 2, 3), the reversed
    // list no longer starts with the soonest.
    std::reverse(list.begin(), list.end());
    test::WriteBytes(file(), doc.dump());

    NotificationScheduler reopened(file());
    const auto pending = reopened.pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].notification.identifier, 1);
    EXPECT_EQ(pending[1].notification.identifier, 3);
    EXPECT_EQ(pending[2].notification.identifier, 2);
}

TEST_F(NotificationSchedulerTest, AnUnreadableFileIsMovedAsideAndTheSchedulerStartsEmpty) {
    // The rows are text that is not JSON, an entry with its other fields missing, an unknown
    // version, and valid JSON of the wrong shape.
    const char* broken[] = {
        "not json at all",
        R"({"version": 1, "notifications": [{"identifier": 1}]})",
        R"({"version": 99, "notifications": []})",
        R"([1, 2, 3])",
    };
    int copies = 0;
    for (const char* content : broken) {
        test::WriteBytes(file(), content);
        LogCapture log;
        NotificationScheduler scheduler(file());
        EXPECT_TRUE(scheduler.pending().empty()) << content;
        EXPECT_EQ(log.Count("is not a list of notifications", LogLevel::Error), 1) << content;
        // Each bad file gets a copy of its own; an earlier one is never written over.
        const auto aside = dir / ("notifications.json.unreadable-" + std::to_string(++copies));
        EXPECT_EQ(log.Count("moved to " + aside.string()), 1) << log.Dump();
        EXPECT_EQ(test::ReadBytes(aside), content);
        EXPECT_FALSE(std::filesystem::exists(file()));
        // The freed name can be used again at once: a new list is saved there and read back.
        scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));
        EXPECT_EQ(NotificationScheduler(file()).pending().size(), 1u);
    }
    // The first copy is read again after the later ones were made, to show it was not replaced.
    EXPECT_EQ(test::ReadBytes(dir / "notifications.json.unreadable-1"), broken[0]);
}

TEST_F(NotificationSchedulerTest, NumbersThatDoNotFitTheirFieldMakeTheFileUnreadable) {
    NotificationScheduler(file()).Schedule(Sample(3), TimeSpan(0, 1, 0, 0));
    const std::string good = test::ReadBytes(file());
    // Each replacement is a valid JSON number that a careless conversion would accept. 4294967296
    // is 2 to the 32nd and would wrap to 0 in 32 bits, 1.9 would be cut to the accepted version 1,
    // and 1e300 is too large for a float.
    const std::pair<std::string, std::string> damage[] = {
        {"\"identifier\": 3", "\"identifier\": 1e20"},
        {"\"identifier\": 3", "\"identifier\": 3.5"},
        {"\"lightOnMs\": 1000", "\"lightOnMs\": 4294967296"},
        {"\"version\": 1", "\"version\": 1.9"},
        {"1.0,", "1e300,"},  // a colour part
    };
    for (const auto& [from, to] : damage) {
        std::string text = good;
        const auto at = text.find(from);
        // The search text depends on the file's exact spacing. Without this check, a change of
        // layout would leave the file undamaged and the case would test nothing.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        test::WriteBytes(file(), text);
        LogCapture log;
        NotificationScheduler scheduler(file());
        EXPECT_TRUE(scheduler.pending().empty()) << to;
        EXPECT_EQ(log.Count("is not a list of notifications", LogLevel::Error), 1) << to;
    }
}

TEST_F(NotificationSchedulerTest, DueNotificationsAreTakenAndRepeatingOnesComeBack) {
    // By 2 h 30 min the single one, due at 2 h, and the hourly one, first due at 1 h, have both
    // passed. The hourly one also missed its 2 h turn but is handed out just once, and its next
    // turn is the first after now, at 3 h.
    NotificationScheduler scheduler(file());
    scheduler.Schedule(Sample(1), TimeSpan(0, 2, 0, 0));
    auto hourly = Sample(2);
    hourly.repeatInterval = TimeSpan(0, 1, 0, 0);
    scheduler.Schedule(hourly, TimeSpan(0, 1, 0, 0));
    clock->Advance(TimeSpan(0, 0, 59, 0));
    EXPECT_TRUE(scheduler.TakeDue().empty());
    clock->Advance(TimeSpan(0, 1, 31, 0));  // 2 h 30 min after scheduling
    auto due = scheduler.TakeDue();
    ASSERT_EQ(due.size(), 2u);
    ASSERT_EQ(scheduler.pending().size(), 1u);
    EXPECT_EQ(scheduler.pending()[0].notification.identifier, 2);
    EXPECT_EQ(scheduler.pending()[0].dueUtc, start + TimeSpan(0, 3, 0, 0));
}

TEST_F(NotificationSchedulerTest, ARepeatAfterALongAbsenceLandsOnTheNextIntervalAtOnce) {
    // Made without a file, so this test runs purely in memory.
    NotificationScheduler scheduler;
    auto often = Sample(3);
    // Thirty days hold about 3.7 million million steps of 7 ticks, so the next due time has to be
    // worked out by division. Stepping through the intervals one by one would hang.
    often.repeatInterval = TimeSpan::FromTicks(7);  // a damaged file can hold any interval
    scheduler.Schedule(often, TimeSpan(0, 0, 0, 1));
    clock->Advance(TimeSpan(30, 0, 0, 0));
    ASSERT_EQ(scheduler.TakeDue().size(), 1u);
    ASSERT_EQ(scheduler.pending().size(), 1u);
    const DateTime next = scheduler.pending()[0].dueUtc;
    const DateTime now = clock->UtcNow();
    EXPECT_GT(next, now);
    // Together with the check above, this makes it the very first beat after now, not just some
    // later one.
    EXPECT_LE(next - now, TimeSpan::FromTicks(7));
    EXPECT_EQ((next - (start + TimeSpan(0, 0, 0, 1))).ticks() % 7, 0) << "still on the interval's beat";

    // Near the end of the calendar the repeat stops at the last moment rather than wrapping.
    scheduler.Cancel(3);
    auto yearly = Sample(4);
    yearly.repeatInterval = TimeSpan(400, 0, 0, 0);
    // From June 9999, 400 more days would pass the last day of the calendar.
    clock->SetUtc(*DateTime::FromParts(9999, 6, 1));
    // A delay of zero makes it due at once, so TakeDue can take it without moving the clock.
    scheduler.Schedule(yearly, TimeSpan::Zero());
    LogCapture log;
    ASSERT_EQ(scheduler.TakeDue().size(), 1u);
    EXPECT_EQ(scheduler.Find(4)->dueUtc, DateTime::MaxValue());
}

}  // namespace

namespace {

// Saving goes through a temporary file and then a rename, so a link can wait at either name. Each
// is tried on its own, and the file behind it must keep its bytes and its mode.
TEST_F(NotificationSchedulerTest, LinksInTheDataFolderAreNeverWrittenThrough) {
    // Someone else's file, reached through links planted where the scheduler writes.
    test::TempDir elsewhere;
    const auto victim = elsewhere / "victim.txt";
    test::WriteBytes(victim, "keep me");
    std::filesystem::permissions(victim, std::filesystem::perms(0644));
    const std::filesystem::path plants[] = {dir / "notifications.json.tmp", file()};
    for (const auto& plant : plants) {
        // Clears whatever the previous pass left at the real name; removing a missing file is not
        // an error.
        std::filesystem::remove(file());
        std::filesystem::create_symlink(victim, plant);
        LogCapture log;
        NotificationScheduler scheduler(file());
        // Both outcomes are accepted, an error or a quiet refusal to write. If it does throw, the
        // message has to name the link as the cause.
        try {
            scheduler.Schedule(Sample(1), TimeSpan(0, 1, 0, 0));
        } catch (const NotificationSchedulerError& e) {
            EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::ReadBytes(victim), "keep me") << plant;
        EXPECT_EQ(std::filesystem::status(victim).permissions(), std::filesystem::perms(0644)) << plant;
        // is_symlink looks at the link itself, so a link replaced by a regular file would be
        // noticed.
        EXPECT_TRUE(std::filesystem::is_symlink(plant)) << "the link itself is left alone too";
        // Taken away so that the next pass meets only its own link.
        std::filesystem::remove(plant);
    }
}

}  // namespace
