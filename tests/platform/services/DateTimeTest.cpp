/*
 * Fixes the arithmetic, limits and text form of TimeSpan and DateTime, both of which count ticks
 * of 100 nanoseconds. A DateTime counts from the start of year 1, and a TimeSpan is a signed
 * length. The two meet in addition and subtraction, where out-of-range results stop at the nearest
 * limit. Building a DateTime from bad parts or ticks gives an empty result instead. Most tests are
 * tables of inputs with expected values worked out independently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/LogCapture.h"
#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace engine {
namespace {

// For dates known to be valid: value() throws on an empty result, so a mistyped date in a test
// fails loudly. The last argument is in ticks, not milliseconds.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::int64_t sub = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, sub).value();
}

TEST(TimeSpan, ComponentsTakeTheSignOfTheSpan) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
        double totalSeconds;
    };
    // The constructor adds its parts up as one length, which is then split again. 25 h 61 min 61 s
    // is 90000 + 3660 + 61 = 93721 s, read back as 1 day, 2 h, 2 min and 1 s. 3 days less 1 hour
    // is 71 h, read back as 2 days and 23 h.
    const Case cases[] = {
        {TimeSpan(1, 2, 3, 4, 5), 1, 2, 3, 4, 5, 93784.005}, {-TimeSpan(1, 2, 3, 4, 5), -1, -2, -3, -4, -5, -93784.005},
        {TimeSpan(0, 23, 59, 59), 0, 23, 59, 59, 0, 86399},  {TimeSpan(0, 0, 15, 0), 0, 0, 15, 0, 0, 900},
        {TimeSpan(0, 0, 0, 0, -1), 0, 0, 0, 0, -1, -0.001},  {TimeSpan::FromTicks(1), 0, 0, 0, 0, 0, 1e-7},
        {TimeSpan(0, 25, 61, 61), 1, 2, 2, 1, 0, 93721},  // parts carry over
        {TimeSpan(3, -1, 0, 0), 2, 23, 0, 0, 0, 255600},  // mixed signs add up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span.ToString());
        EXPECT_EQ(c.span.days(), c.days);
        EXPECT_EQ(c.span.hours(), c.hours);
        EXPECT_EQ(c.span.minutes(), c.minutes);
        EXPECT_EQ(c.span.seconds(), c.seconds);
        EXPECT_EQ(c.span.milliseconds(), c.milliseconds);
        EXPECT_DOUBLE_EQ(c.span.totalSeconds(), c.totalSeconds);
        EXPECT_DOUBLE_EQ(c.span.totalDays(), c.totalSeconds / 86400);
    }
}

TEST(TimeSpan, FractionalFactoriesRoundAndSaturate) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).ticks(), 15'000'000);
    // A millisecond is 10,000 ticks, so these are 0.4 and 0.6 of a tick and round to 0 and 1.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00006).ticks(), 1);
    EXPECT_EQ(TimeSpan::FromDays(1).ticks(), TimeSpan::kTicksPerDay);
    EXPECT_EQ(TimeSpan::FromHours(-0.5), -TimeSpan(0, 0, 30, 0));
    EXPECT_EQ(TimeSpan::FromMinutes(1), TimeSpan(0, 0, 1, 0));
    // NaN has no nearest limit to saturate to, so it becomes zero.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromDays(-std::numeric_limits<double>::infinity()), TimeSpan::MinValue());
}

TEST(TimeSpan, ArithmeticSaturatesInsteadOfWrapping) {
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan::FromTicks(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan::FromTicks(1), TimeSpan::MinValue());
    // The lowest 64-bit value has no positive counterpart, so negating it has to saturate.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan(0, 0, 0, 10) - TimeSpan(0, 0, 0, 15), -TimeSpan(0, 0, 0, 5));
    // The day count fits in 64 bits but its product with the ticks per day does not, so the
    // constructor must saturate too.
    EXPECT_EQ(TimeSpan(INT64_MAX / 2, 0, 0, 0), TimeSpan::MaxValue());
    TimeSpan span;
    span += TimeSpan(0, 1, 0, 0);
    span -= TimeSpan(0, 0, 30, 0);
    EXPECT_EQ(span, TimeSpan(0, 0, 30, 0));
}

// The day count and the seven-digit fraction appear only when they are not zero. 5 ms is 50,000
// ticks and so prints as .0050000.
TEST(TimeSpan, PrintsDaysTimeAndFraction) {
    EXPECT_EQ(TimeSpan().ToString(), "00:00:00");
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
    EXPECT_EQ((-TimeSpan(0, 0, 0, 1)).ToString(), "-00:00:01");
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

// Days of the week count from Sunday as 0. 2024-01-01 is 738,885 whole days after the first day, a
// Monday, and 738,885 is a multiple of 7, so it is a Monday as well.
TEST(DateTime, PartsRoundTripAcrossTheCalendar) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t sub;
        std::int64_t ticks;
        int dayOfWeek;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, 1},  // a Monday
        {1970, 1, 1, 0, 0, 0, 0, DateTime::kUnixEpochTicks, 4},
        {2024, 1, 1, 0, 0, 0, 0, 638'396'640'000'000'000, 1},
        {2000, 2, 29, 12, 30, 15, 1234567, 630'874'242'151'234'567, 2},
        {9999, 12, 31, 23, 59, 59, 9'999'999, DateTime::kMaxTicks, 5},
    };
    for (const auto& c : cases) {
        const DateTime t = At(c.y, c.mo, c.d, c.h, c.mi, c.s, c.sub);
        SCOPED_TRACE(t.ToString());
        EXPECT_EQ(t.ticks(), c.ticks);
        EXPECT_EQ(t.year(), c.y);
        EXPECT_EQ(t.month(), c.mo);
        EXPECT_EQ(t.day(), c.d);
        EXPECT_EQ(t.hour(), c.h);
        EXPECT_EQ(t.minute(), c.mi);
        EXPECT_EQ(t.second(), c.s);
        EXPECT_EQ(t.subSecondTicks(), c.sub);
        // Whole milliseconds are cut, not rounded: 1,234,567 ticks give 123.
        EXPECT_EQ(t.millisecond(), c.sub / 10'000);
        EXPECT_EQ(t.dayOfWeek(), c.dayOfWeek);
    }
}

TEST(DateTime, EveryDayFollowsTheOneBefore) {
    // Walks the calendar day by day, with its own month lengths, against the tick arithmetic.
    auto leap = [](int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); };
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only this first value comes from the class. After it, one day's ticks are added per step, so
    // a skipped or repeated day shows up at once. The span includes leap centuries such as 2000
    // and plain ones such as 1900. October 1582 keeps all its 31 days, because the Gregorian rules
    // are applied backwards without the historical gap.
    std::int64_t expected = At(1582, 1, 1).ticks();
    for (int y = 1582; y <= 2500; ++y) {
        for (int m = 1; m <= 12; ++m) {
            // The condition adds 1 for February in a leap year.
            const int days = monthDays[m - 1] + (m == 2 && leap(y));
            for (int d = 1; d <= days; ++d) {
                const auto t = DateTime::FromParts(y, m, d);
                ASSERT_TRUE(t) << y << "-" << m << "-" << d;
                ASSERT_EQ(t->ticks(), expected) << t->ToString();
                ASSERT_EQ(t->year(), y);
                ASSERT_EQ(t->month(), m);
                ASSERT_EQ(t->day(), d);
                expected += TimeSpan::kTicksPerDay;
            }
            // The day after the month's last must be refused, not carried into the next month.
            ASSERT_FALSE(DateTime::FromParts(y, m, days + 1)) << y << "-" << m << "-" << days + 1;
        }
    }
}

TEST(DateTime, RejectsPartsOutOfRange) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t sub;
    };
    // Each row has exactly one part out of range, so no other part can be the reason for the
    // refusal. Second 60 is refused, which leaves no room for leap seconds.
    const Case cases[] = {
        {0, 12, 31, 0, 0, 0, 0},   {10000, 1, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 32, 0, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, -1, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, -1}, {2024, 1, 1, 0, 0, 0, 10'000'000},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.sub))
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << " +" << c.sub;
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1));
}

TEST(DateTime, ArithmeticCrossesMonthsYearsAndLeapDays) {
    EXPECT_EQ(At(2023, 12, 31, 23, 59, 59) + TimeSpan(0, 0, 0, 1), At(2024, 1, 1));
    EXPECT_EQ(At(2024, 2, 28, 12) + TimeSpan(1, 0, 0, 0), At(2024, 2, 29, 12));
    EXPECT_EQ(At(2023, 2, 28, 12) + TimeSpan(1, 0, 0, 0), At(2023, 3, 1, 12));
    // One millisecond back from midnight leaves 999 ms, which is 9,990,000 ticks, on the leap day.
    EXPECT_EQ(At(2024, 3, 1) - TimeSpan(0, 0, 0, 0, 1), At(2024, 2, 29, 23, 59, 59, 9'990'000));
    EXPECT_EQ(At(2024, 3, 1) - At(2024, 2, 1), TimeSpan(29, 0, 0, 0));
    EXPECT_EQ(At(2024, 1, 1) - At(2024, 1, 1, 0, 0, 1), -TimeSpan(0, 0, 0, 1));
    DateTime t = At(2024, 6, 1, 10);
    t += TimeSpan(0, 14, 0, 0);
    EXPECT_EQ(t, At(2024, 6, 2));
    t -= TimeSpan(0, 0, 0, 1);
    EXPECT_EQ(t.date(), At(2024, 6, 1));
    EXPECT_EQ(t.timeOfDay(), TimeSpan(0, 23, 59, 59));
    EXPECT_LT(At(2024, 1, 1), At(2024, 1, 1, 0, 0, 0, 1));
}

TEST(DateTime, ArithmeticPastTheCalendarClampsWithAWarning) {
    LogCapture log;
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::FromTicks(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan(0, 0, 0, 1), DateTime::MinValue());
    // This sum exceeds even the 64-bit tick count, so the overflow has to be caught before the
    // calendar limit can be applied.
    EXPECT_EQ(At(2024, 1, 1) + TimeSpan::MaxValue(), DateTime::MaxValue());
    EXPECT_EQ(At(2024, 1, 1) - TimeSpan::MaxValue(), DateTime::MinValue());
    EXPECT_EQ(At(2024, 1, 1) + TimeSpan::MinValue(), DateTime::MinValue());
    // One warning for each of the five operations above.
    EXPECT_EQ(log.Count("leaves years 1 to 9999", LogLevel::Warning), 5) << log.Dump();
}

TEST(DateTime, PrintsIsoLikeText) {
    EXPECT_EQ(At(2024, 7, 5, 9, 8, 7).ToString(), "2024-07-05 09:08:07");
    // The fraction is printed only when it is not zero, and then with all seven digits.
    EXPECT_EQ(At(1, 1, 1, 0, 0, 0, 5).ToString(), "0001-01-01 00:00:00.0000005");
}

}  // namespace
}  // namespace engine
