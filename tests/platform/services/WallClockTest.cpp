#include <gtest/gtest.h>
#include <time.h>

#include "ScopedEnv.h"
#include "platform/services/FakeWallClock.h"
#include "platform/services/SystemWallClock.h"
#include "platform/services/WallClock.h"

namespace engine {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s).value();
}

TimeSpan Hours(double h) { return TimeSpan::FromHours(h); }

// Points the system clock at a POSIX zone rule for a scope.
class ScopedZone {
public:
    explicit ScopedZone(const char* rule) : env_("TZ", rule) { tzset(); }
    ~ScopedZone() { tzset(); }

private:
    test::ScopedEnv env_;
};

TEST(FakeWallClock, StandsStillMovesByHandAndConvertsThroughItsZone) {
    FakeWallClock clock(At(2024, 1, 1, 12), 330);
    EXPECT_EQ(clock.LocalNow(), At(2024, 1, 1, 12));
    EXPECT_EQ(clock.UtcNow(), At(2024, 1, 1, 6, 30));
    EXPECT_EQ(clock.LocalNow(), At(2024, 1, 1, 12));  // no time passes by itself

    clock.Advance(TimeSpan(1, 0, 0, 1));
    EXPECT_EQ(clock.LocalNow(), At(2024, 1, 2, 12, 0, 1));
    clock.Set(At(2030, 6, 1));
    EXPECT_EQ(clock.UtcNow(), At(2030, 5, 31, 18, 30));
    clock.SetUtc(At(2030, 6, 1));
    EXPECT_EQ(clock.LocalNow(), At(2030, 6, 1, 5, 30));

    EXPECT_EQ(clock.ToUtc(At(2024, 3, 1)), At(2024, 2, 29, 18, 30));
    EXPECT_EQ(clock.ToLocal(At(2024, 2, 29, 18, 30)), At(2024, 3, 1));

    // Travelling to another zone keeps the instant and moves the local time.
    clock.utcOffsetMinutes(-480);
    EXPECT_EQ(clock.utcOffsetMinutes(), -480);
    EXPECT_EQ(clock.UtcNow(), At(2030, 6, 1));
    EXPECT_EQ(clock.LocalNow(), At(2030, 5, 31, 16));
}

TEST(WallClock, NowReadsTheInstalledClockUntilTheScopeEnds) {
    auto owned = std::make_unique<FakeWallClock>(At(2024, 5, 6, 7, 8, 9), -300);
    FakeWallClock& fake = *owned;
    {
        WallClock::Scope scope(std::move(owned));
        EXPECT_EQ(&WallClock::Current(), &fake);
        EXPECT_EQ(WallClock::Now(), At(2024, 5, 6, 7, 8, 9));
        fake.Advance(TimeSpan(0, 0, 15, 0));
        EXPECT_EQ(WallClock::Now(), At(2024, 5, 6, 7, 23, 9));
        {
            WallClock::Scope inner(std::make_unique<FakeWallClock>(At(2000, 1, 1)));
            EXPECT_EQ(WallClock::Now(), At(2000, 1, 1));
        }
        EXPECT_EQ(&WallClock::Current(), &fake);
    }
    EXPECT_NE(dynamic_cast<SystemWallClock*>(&WallClock::Current()), nullptr);
}

TEST(SystemWallClock, FollowsTheZoneRulesOfTheDevice) {
    const SystemWallClock clock;
    {
        ScopedZone zone("UTC0");
        EXPECT_EQ(clock.UtcOffsetAt(At(2024, 7, 1)), TimeSpan());
        EXPECT_EQ(clock.ToLocal(At(2024, 7, 1, 12)), At(2024, 7, 1, 12));
    }
    {
        ScopedZone zone("IST-5:30");
        EXPECT_EQ(clock.UtcOffsetAt(At(2024, 1, 1)), Hours(5.5));
        EXPECT_EQ(clock.ToUtc(At(2024, 1, 1)), At(2023, 12, 31, 18, 30));
    }
    {
        // US Pacific: -8 h, and -7 h from the second Sunday of March to the first of November.
        ScopedZone zone("PST8PDT,M3.2.0,M11.1.0");
        EXPECT_EQ(clock.UtcOffsetAt(At(2024, 1, 15)), Hours(-8));
        EXPECT_EQ(clock.UtcOffsetAt(At(2024, 7, 15)), Hours(-7));
        EXPECT_EQ(clock.UtcOffsetAt(At(2024, 3, 10, 9, 59, 59)), Hours(-8));
        EXPECT_EQ(clock.UtcOffsetAt(At(2024, 3, 10, 10)), Hours(-7));
        EXPECT_EQ(clock.ToLocal(At(2024, 7, 15, 19)), At(2024, 7, 15, 12));
        EXPECT_EQ(clock.ToUtc(At(2024, 7, 15, 12)), At(2024, 7, 15, 19));
        EXPECT_EQ(clock.ToUtc(At(2024, 1, 15, 12)), At(2024, 1, 15, 20));
        // 02:30 on 10 March never shows on the clock: the offset before the jump applies.
        EXPECT_EQ(clock.ToUtc(At(2024, 3, 10, 2, 30)), At(2024, 3, 10, 10, 30));
        // 01:30 on 3 November shows twice: the first of the two is meant.
        EXPECT_EQ(clock.ToUtc(At(2024, 11, 3, 1, 30)), At(2024, 11, 3, 8, 30));
        // Everywhere else local and universal time map one to one, across both changes.
        for (DateTime utc = At(2024, 3, 9); utc < At(2024, 11, 5); utc += TimeSpan(0, 0, 17, 0)) {
            const DateTime local = clock.ToLocal(utc);
            if (local.month() == 11 && local.day() == 3 && local.hour() == 1) continue;  // the repeated hour
            ASSERT_EQ(clock.ToUtc(local), utc) << local.ToString();
        }
    }
}

TEST(SystemWallClock, ConvertsAtTheEndsOfTheCalendar) {
    const SystemWallClock clock;
    ScopedZone zone("UTC0");
    EXPECT_EQ(clock.ToUtc(DateTime::MinValue()), DateTime::MinValue());
    EXPECT_EQ(clock.ToUtc(DateTime::MaxValue()), DateTime::MaxValue());
    EXPECT_EQ(clock.ToLocal(*DateTime::FromTicks(DateTime::kUnixEpochTicks - 1)),
              *DateTime::FromTicks(DateTime::kUnixEpochTicks - 1));
}

}  // namespace
}  // namespace engine
