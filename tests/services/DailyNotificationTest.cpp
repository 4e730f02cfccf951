/*
 * Checks the reminder that calls a player back to the game. Each start of the component cancels
 * what an earlier start left pending and schedules a new reminder Hours ahead, so the reminder
 * only falls due if no further start happens in time. The fixture installs a fake clock and a
 * scheduler that keeps its list in a temporary folder, and StartScene plays one launch. Failures
 * in cancelling or scheduling are expected as log lines, with the game carrying on.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/services/FakeWallClock.h"
#include "platform/services/NotificationScheduler.h"
#include "rewards/DailyNotification.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The scopes own the clock and the scheduler, and the raw pointers only borrow them. Members are
// destroyed in reverse order, so the scheduler goes before the folder that holds its file.
struct DailyNotificationTest : ::testing::Test {
    Engine engine;
    test::TempDir dir;
    FakeWallClock* clock = nullptr;
    NotificationScheduler* scheduler = nullptr;
    std::unique_ptr<WallClock::Scope> clockScope;
    std::unique_ptr<NotificationScheduler::Scope> schedulerScope;

    void SetUp() override {
        // The time given is local, 21:05:07, and the offset is 120 minutes, so universal time is
        // 19:05:07.
        auto fake = std::make_unique<FakeWallClock>(*DateTime::FromParts(2026, 12, 23, 21, 5, 7), 120);
        clock = fake.get();
        clockScope = std::make_unique<WallClock::Scope>(std::move(fake));
        auto s = NotificationScheduler::InDataDirectory(dir.path());
        scheduler = s.get();
        schedulerScope = std::make_unique<NotificationScheduler::Scope>(std::move(s));
    }
    // One start of the component's scene.
    DailyNotification& StartScene(int hours = 24) {
        auto& go = GameObject::Create("Notifications");
        auto& n = go.AddComponent<DailyNotification>();
        // The reminder is made during the tick below, so both fields must be set before it.
        n.Hours = hours;
        n.MessageText = "Your trucks miss you";
        engine.Tick(0.0f);
        // Only the component goes away here; the reminder stays with the scheduler, as it would
        // between launches.
        Object::Destroy(go);
        engine.Tick(0.0f);
        return n;
    }
};

TEST_F(DailyNotificationTest, TwoStartsLeaveOneReminderDueHoursAfterTheSecond) {
    LogCapture log;
    StartScene();
    clock->Advance(TimeSpan(0, 3, 0, 0));
    const DateTime secondStart = clock->UtcNow();
    StartScene();
    // The first start had nothing to cancel and still logs the line, hence two.
    EXPECT_EQ(log.Count("Notification: Daily Notification Canceled.", LogLevel::Info), 2);
    EXPECT_EQ(log.Count("Notification: Scheduled Success.", LogLevel::Info), 2);
    // A second scheduler reads the file afresh, which shows that the reminder reached the disk and
    // not just memory.
    const auto pending = NotificationScheduler(dir / "notifications.json").pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].notification.identifier, 1234);
    EXPECT_EQ(pending[0].dueUtc, secondStart + TimeSpan(0, 24, 0, 0));
}

TEST_F(DailyNotificationTest, TheReminderCarriesEveryPropertyOfTheDesign) {
    DailyNotification n;
    n.MessageText = "Back on the track?";
    const LocalNotification r = n.BuildReminder();
    EXPECT_EQ(r.identifier, 1234);
    EXPECT_EQ(r.title, n.AppTitle);
    EXPECT_EQ(r.message, "Back on the track?");
    EXPECT_EQ(r.tickerText, "Back on the track?");
    EXPECT_TRUE(r.sound);
    EXPECT_TRUE(r.vibrate);
    EXPECT_EQ(r.vibrationPatternMs, (std::vector<int>{500, 500, 500, 500, 500, 500}));
    EXPECT_TRUE(r.lights);
    EXPECT_EQ(r.lightOnMs, 1000);
    EXPECT_EQ(r.lightOffMs, 1000);
    EXPECT_EQ(r.lightColor, (NotificationColor{1, 0, 0, 1}));
    EXPECT_EQ(r.smallIconColor, (NotificationColor{0, 0.5f, 0, 1}));
    EXPECT_EQ(r.largeIcon, "app_icon");
    EXPECT_EQ(r.delivery, NotificationDelivery::Inexact);
    EXPECT_EQ(r.importance, NotificationImportance::Max);
    // Without a repeat interval the reminder fires once, and the next start has to renew it.
    EXPECT_FALSE(r.repeatInterval.has_value());
    // Local time, two hours ahead of the clock's universal time.
    EXPECT_EQ(r.callbackData, "notification created at 12/23/2026 9:05:07 PM");
}

TEST_F(DailyNotificationTest, SchedulerErrorsAreLoggedAndTheGameCarriesOn) {
    // A stale retired notification and a reminder from an earlier launch.
    LocalNotification retired;
    retired.identifier = 2;
    scheduler->Schedule(retired, TimeSpan(0, 1, 0, 0));
    // The failure applies to the next cancel only, so the second StartScene below can cancel
    // normally.
    scheduler->FailNextCancel("storage is busy");
    LogCapture log;
    StartScene();
    EXPECT_EQ(log.Count("Notification: Exception in Scheduling...storage is busy", LogLevel::Error), 1);
    EXPECT_EQ(log.Count("Notification: Daily Notification Canceled."), 0);
    EXPECT_EQ(log.Count("Notification: Scheduled Success."), 1) << "scheduling goes on after a failed cancel";

    log.Clear();
    scheduler->FailNextSchedule("no permission to notify");
    StartScene();
    EXPECT_EQ(log.Count("Notification: Exception in Creating...no permission to notify", LogLevel::Error), 1);
    EXPECT_EQ(log.Count("Notification: Scheduled Success."), 0);
    // An empty list also shows that the retired notification with identifier 2 is cancelled along
    // with 1234.
    EXPECT_TRUE(scheduler->pending().empty()) << "the cancel went through, the new reminder did not";

    log.Clear();
    // A negative delay is refused after the cancel has run, so no reminder is left at all.
    StartScene(-5);
    EXPECT_EQ(log.Count("Notification: Exception in Creating...", LogLevel::Error), 1);
    EXPECT_TRUE(scheduler->pending().empty());
}

TEST_F(DailyNotificationTest, APlayerWhoStartsEveryDayNeverSeesTheReminder) {
    for (int day = 0; day < 14; ++day) {
        StartScene(24);
        // 23.5 hours is short of the 24-hour delay, and the next start replaces the reminder
        // before it falls due.
        clock->Advance(TimeSpan(0, 23, 30, 0));
        EXPECT_TRUE(scheduler->TakeDue().empty()) << "day " << day;
    }
    // The last start is now 23.5 + 1 = 24.5 hours ago, just past the delay.
    clock->Advance(TimeSpan(0, 1, 0, 0));  // a day and a half without a start
    EXPECT_EQ(scheduler->TakeDue().size(), 1u);
}

TEST(DailyNotificationFormatTest, GeneralDateTimeUsesTwelveHourClock) {
    struct Case {
        int h, m, s;
        const char* expected;
    };
    // Hours 0 and 12 both print as 12, told apart by AM and PM. Month, day and hour have no
    // leading zero, while minutes and seconds do.
    for (const Case& c : {Case{0, 0, 1, "1/2/2027 12:00:01 AM"}, Case{12, 30, 0, "1/2/2027 12:30:00 PM"},
                          Case{23, 59, 59, "1/2/2027 11:59:59 PM"}})
        EXPECT_EQ(DailyNotification::GeneralDateTime(*DateTime::FromParts(2027, 1, 2, c.h, c.m, c.s)), c.expected);
}

}  // namespace
