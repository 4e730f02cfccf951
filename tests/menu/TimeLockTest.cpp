/*
 * Checks the waits that hang on the wall clock: the mud race and free-style locks, which count
 * from one start moment kept in the preferences, and the daily bonus timer. The usual path is to
 * launch the menu, show the mode selection so that the start is recorded, move a simulated clock,
 * and read the overlay's text and its card again. The stored start survives Reopen, so a wait goes
 * on across visits. The tests about daylight saving put a Berlin clock in place through InBerlin
 * before they launch.
 */
#include "menu/DayUnlock.h"
#include "menu/MenuTestScene.h"
#include "platform/services/StoredMoment.h"
#include "platform/services/TimeSpan.h"
#include "platform/ui/Text.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "progress/TimeManagement.h"

using namespace engine;

namespace {

// Central European time: UTC+1, and UTC+2 from the last Sunday of March 01:00 UTC to the
// last Sunday of October 01:00 UTC (2026: 29 March and 25 October).
class BerlinClock : public WallClock {
public:
    explicit BerlinClock(DateTime utc) : utc_(utc) {}
    DateTime UtcNow() const override { return utc_; }
    TimeSpan UtcOffsetAt(DateTime utc) const override {
        // Both switch moments are those of 2026, so a date in another year gets UTC+1 all through.
        const DateTime summer = *DateTime::FromParts(2026, 3, 29, 1, 0, 0);
        const DateTime winter = *DateTime::FromParts(2026, 10, 25, 1, 0, 0);
        // The summer range takes in its first instant and leaves out its last: 00:59:59 UTC on 29
        // March reads 01:59:59 local, and 01:00:00 UTC reads 03:00:00.
        return TimeSpan(0, utc >= summer && utc < winter ? 2 : 1, 0, 0);
    }
    void Advance(TimeSpan span) { utc_ += span; }
    void SetUtc(DateTime utc) { utc_ = utc; }

private:
    DateTime utc_;
};

// FromParts is dereferenced unchecked, so the parts must form a real date.
DateTime Utc(int y, int mo, int d, int h, int mi = 0, int s = 0) { return *DateTime::FromParts(y, mo, d, h, mi, s); }

struct TimeLockTest : ::testing::Test {
    MenuTestScene scene;
    BerlinClock* berlin = nullptr;
    // Declared after the scene, so the Berlin clock goes before the scene is torn down.
    std::unique_ptr<WallClock::Scope> zone;

    void InBerlin(DateTime utc) {
        auto clock = std::make_unique<BerlinClock>(utc);
        // The raw pointer has to be taken before the move, which empties `clock`. Use it only
        // while `zone` holds the clock.
        berlin = clock.get();
        zone = std::make_unique<WallClock::Scope>(std::move(clock));
    }
    Kestrel::DayUnlock& Lock(const Handle<GameObject>& overlay) { return *overlay->GetComponent<Kestrel::DayUnlock>(); }
    // Shows the mode selection, where the time locks count down.
    void ToModes() {
        scene.menu().Play();
        scene.Run(0.1f);
    }
    std::string Countdown(const Handle<GameObject>& overlay) { return Lock(overlay).timerText->text(); }
    bool Open(const Handle<GameObject>& overlay) { return MenuTestScene::CardOf(overlay).interactable(); }
};

TEST_F(TimeLockTest, TheFirstVisitRecordsTheStartAndCountsDownADayAndFifteenMinutes) {
    scene.Launch();
    ToModes();
    ASSERT_TRUE(scene.prefs().HasKey(Kestrel::Constants::MUD_UNLOCK_TIME));
    EXPECT_EQ(scene.prefs().GetString(Kestrel::Constants::MUD_UNLOCK_TIME),
              StoredMoment::Encode(scene.clock->LocalNow(), *scene.clock));
    // The wall clock moves by this one second alone; the second of game time below gives the
    // overlays frames to refresh but takes nothing more off the countdown.
    scene.clock->Advance(TimeSpan(0, 0, 0, 1));
    scene.Run(1.f);
    EXPECT_EQ(Countdown(scene.menu().mudRaceLocked), "UNLOCKS IN\n23:59:59");
    EXPECT_EQ(Countdown(scene.menu().FreeStyleLockedButton), "UNLOCKS IN\n00:14:59");
    EXPECT_FALSE(Open(scene.menu().mudRaceLocked));
}

TEST_F(TimeLockTest, TwentyMinutesLaterTheFreeStyleOpensAndTheMudRaceShowsTheRest) {
    scene.Launch();
    ToModes();
    // Twenty minutes clear the free-style wait of 15 and leave the mud race 24:00 - 0:20 = 23:40.
    scene.clock->Advance(TimeSpan(0, 0, 20, 0));
    scene.Reopen();
    ToModes();
    scene.Run(1.f);
    EXPECT_EQ(scene.prefs().GetInt("FreeStyleUnlocked"), 1);
    EXPECT_TRUE(Open(scene.menu().FreeStyleLockedButton));
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().FreeStyleLocked)) << "either free-style lock opens the mode";
    EXPECT_TRUE(MenuTestScene::Up(Lock(scene.menu().FreeStyleLockedButton).MudUnlockDialog));
    EXPECT_EQ(Countdown(scene.menu().mudRaceLocked), "UNLOCKS IN\n23:40:00");
}

TEST_F(TimeLockTest, ADayLaterTheMudRaceOpensAndLaterVisitsOpenItFromTheStoredKey) {
    scene.Launch();
    ToModes();
    scene.clock->Advance(TimeSpan(1, 0, 0, 5));
    scene.Reopen();
    ToModes();
    scene.Run(1.f);
    EXPECT_EQ(scene.prefs().GetInt("MudRaceUnlocked"), 1);
    EXPECT_TRUE(Open(scene.menu().mudRaceLocked));
    EXPECT_EQ(Kestrel::Constants::GetDailyBonusDontShowAgain(), 1);
    // ToModes is left out on purpose here: the card has to be open before the mode selection is
    // shown.
    scene.Reopen();
    EXPECT_TRUE(Open(scene.menu().mudRaceLocked)) << "opened at start-up, before any countdown";
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().mudRaceLocked));
}

TEST_F(TimeLockTest, ADaylightSavingChangeNeitherShortensNorLengthensTheWait) {
    struct Case {
        const char* name;
        DateTime start;
    };
    // Spring: the local day is 23 hours long; autumn: 25. The wait is 24 hours either way.
    for (const Case c : {Case{"spring", Utc(2026, 3, 28, 12)}, Case{"autumn", Utc(2026, 10, 24, 12)}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one scene, so the start and the unlock left by the first must go, or
        // the second would begin with an open race.
        scene.prefs().DeleteKey(Kestrel::Constants::MUD_UNLOCK_TIME);
        scene.prefs().DeleteKey("MudRaceUnlocked");
        InBerlin(c.start);
        scene.Launch();
        ToModes();
        // Two seconds before the end. Subtracting local readings would be an hour out: in spring
        // 13:00 to 13:59:58 the next day gives 24:59:58 and opens too early, in autumn 14:00 to
        // 12:59:58 gives 22:59:58 and leaves an hour too much.
        berlin->SetUtc(c.start + TimeSpan(0, 23, 59, 58));
        scene.Run(1.1f);
        EXPECT_FALSE(Open(scene.menu().mudRaceLocked));
        EXPECT_EQ(Countdown(scene.menu().mudRaceLocked), "UNLOCKS IN\n00:00:02");
        berlin->SetUtc(c.start + TimeSpan(1, 0, 0, 0));
        scene.Run(1.1f);
        EXPECT_TRUE(Open(scene.menu().mudRaceLocked));
        // Ends this case's scope before the next InBerlin; assigning over it would build the new
        // scope while the old one still stood.
        zone.reset();
    }
}

TEST_F(TimeLockTest, AClockSetBackReAnchorsTheStartSoNobodyWaitsLongerThanADay) {
    scene.Launch();
    ToModes();
    const std::string stored = scene.prefs().GetString(Kestrel::Constants::MUD_UNLOCK_TIME);
    // The stored start now lies three days ahead. Left as it was, it would make the wait 3 + 1 = 4
    // days.
    scene.clock->Advance(TimeSpan(-3, 0, 0, 0));
    scene.Reopen();
    ToModes();
    scene.Run(1.f);
    EXPECT_NE(scene.prefs().GetString(Kestrel::Constants::MUD_UNLOCK_TIME), stored);
    EXPECT_EQ(*Kestrel::MomentStore::ReadUtc(Kestrel::Constants::MUD_UNLOCK_TIME), scene.clock->UtcNow());
    // A wait of exactly one day is written as 24 hours; the day count appears only beyond that.
    EXPECT_EQ(Countdown(scene.menu().mudRaceLocked), "UNLOCKS IN\n24:00:00");
    // Once only: after the start is recorded again, later reads no longer find it in the future.
    EXPECT_EQ(scene.log.Count("lies in the future"), 1);
}

TEST_F(TimeLockTest, AnUnreadableStartCountsAsAbsentAndIsRecordedAgain) {
    scene.prefs().SetString(Kestrel::Constants::MUD_UNLOCK_TIME, "last tuesday");
    scene.Launch();
    ToModes();
    EXPECT_EQ(*Kestrel::MomentStore::ReadUtc(Kestrel::Constants::MUD_UNLOCK_TIME), scene.clock->UtcNow());
    EXPECT_GE(scene.log.Count("unreadable"), 1);
}

TEST_F(TimeLockTest, CountdownsLongerThanADayShowTheDays) {
    EXPECT_EQ(Kestrel::DayUnlock::CountdownText(TimeSpan(2, 3, 4, 5)), "UNLOCKS IN\n2d 03:04:05");
    // Part seconds are cut off, not rounded up, and a wait already over stays at zero.
    EXPECT_EQ(Kestrel::DayUnlock::CountdownText(TimeSpan(0, 0, 0, 59, 999)), "UNLOCKS IN\n00:00:59");
    EXPECT_EQ(Kestrel::DayUnlock::CountdownText(TimeSpan(0, 0, 0, -5)), "UNLOCKS IN\n00:00:00");
}

TEST_F(TimeLockTest, TheDailyBonusClockCountsCalendarDaysAndMeasuresTheWaitBetweenInstants) {
    InBerlin(Utc(2026, 3, 28, 20));
    scene.Launch();
    ASSERT_TRUE(Kestrel::TimeManagement::instance);
    Kestrel::TimeManagement& timer = *Kestrel::TimeManagement::instance.get();
    EXPECT_EQ(timer.bonusTimeDifference, TimeSpan::Zero()) << "no claim yet";
    EXPECT_FALSE(scene.prefs().HasKey(Kestrel::Constants::DAILY_BONUS_DONT_SHOW_AGAIN));

    // Claimed at 21:00 on Saturday; the clocks go forward in the night.
    Kestrel::Constants::SetDailyBonusLastTime(StoredMoment::Encode(WallClock::Now()));
    berlin->Advance(TimeSpan(0, 2, 30, 0));  // 23:30, the same day
    timer.GetTheTimeDifference();
    EXPECT_EQ(timer.elapsedDays, 0);
    EXPECT_FALSE(scene.prefs().HasKey(Kestrel::Constants::DAILY_BONUS_DONT_SHOW_AGAIN));
    // Sunday 19:59 local: 22 h 59 min of real time, but the next calendar day.
    berlin->Advance(TimeSpan(0, 20, 29, 0));
    timer.GetTheTimeDifference();
    // The claim was at 20:00 UTC and it is now 18:59 UTC, hence 22:59. Berlin's own readings,
    // 21:00 and 20:59, lie 23:59 apart because the offset grew by an hour.
    EXPECT_EQ(timer.bonusTimeDifference, TimeSpan(0, 22, 59, 0));
    EXPECT_EQ(timer.elapsedDays, 1);
    EXPECT_EQ(Kestrel::Constants::GetDailyBonusDontShowAgain(), 1);

    // A claim found in the future counts from now.
    berlin->Advance(TimeSpan(-5, 0, 0, 0));
    timer.GetTheTimeDifference();
    EXPECT_EQ(timer.bonusTimeDifference, TimeSpan::Zero());
    EXPECT_EQ(timer.elapsedDays, 0);
    zone.reset();
}

}  // namespace
