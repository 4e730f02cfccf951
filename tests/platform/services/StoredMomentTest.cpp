/*
 * Checks how a local date and time becomes a decimal text and comes back from it. The text is the
 * universal moment's ticks with the top bit set, printed as a signed 64-bit number, so the clock's
 * offset is taken off when encoding and added again when decoding. A fake clock with a fixed
 * offset in minutes is passed to the calls, or installed through a scope for calls that name no
 * clock. Text outside this form decodes to nothing and leaves one warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/LogCapture.h"
#include "platform/services/FakeWallClock.h"
#include "platform/services/StoredMoment.h"

namespace engine {
namespace {

// The last argument counts ticks of 100 ns below the second, so 7'890'000 stands for 0.789 s and
// 9'999'999 is the last tick before the next second.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::int64_t sub = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, sub).value();
}

TEST(StoredMoment, EncodesUniversalTicksWithTheLocalMark) {
    // Vectors worked out independently: ticks of the universal moment, top bit set.
    struct Case {
        DateTime local;
        int offsetMinutes;
        const char* text;
    };
    // Each text is -2^63 plus the universal ticks. Midnight of 2024-01-01 at offset 0 gives
    // -9223372036854775808 + 638396640000000000 = -8584975396854775808, and an offset of 330
    // minutes lowers that by 198000000000 ticks.
    const Case cases[] = {
        {At(2024, 1, 1), 0, "-8584975396854775808"},
        {At(2024, 1, 1), 330, "-8584975594854775808"},  // 2023-12-31 18:30 UTC
        {At(2024, 7, 15, 12, 34, 56, 7'890'000), -480, "-8584805311886885808"},
        {At(2024, 2, 29, 23, 59, 59), 840, "-8584924060864775808"},
        {At(1999, 12, 31, 23), -600, "-8592548896854775808"},
        {At(1, 1, 1), 0, "-9223372036854775808"},
        {DateTime::MaxValue(), 0, "-6067993060854775809"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local.ToString() + " at " + std::to_string(c.offsetMinutes) + " min");
        const FakeWallClock clock(c.local, c.offsetMinutes);
        EXPECT_EQ(StoredMoment::Encode(c.local, clock), c.text);
        EXPECT_EQ(StoredMoment::Decode(c.text, clock), c.local);
    }
}

TEST(StoredMoment, RoundTripsInManyZones) {
    const int offsets[] = {-720, -570, -480, -210, 0, 60, 330, 345, 525, 840};
    // Years 2 and 9999 stop short of the calendar's ends, so the universal moment stays inside it
    // for all these offsets: 9999-12-30 00:00 at -720 is 12:00 UTC on the same day.
    const DateTime moments[] = {
        At(2024, 1, 1),
        At(2024, 2, 29, 23, 59, 59, 9'999'999),
        At(1970, 1, 1),
        At(2038, 1, 19, 3, 14, 8),
        At(2100, 3, 1, 0, 0, 1),
        At(1601, 6, 30, 12),
        At(2, 1, 1),
        At(9999, 12, 30),
    };
    for (const int offset : offsets) {
        const FakeWallClock clock(At(2024, 1, 1), offset);
        for (const DateTime& local : moments) {
            const std::string text = StoredMoment::Encode(local, clock);
            // The mark is the sign bit, so a marked value prints as a negative number.
            ASSERT_EQ(text[0], '-') << text;
            EXPECT_EQ(StoredMoment::Decode(text, clock), local) << local.ToString() << " at " << offset << " min";
        }
    }
}

TEST(StoredMoment, KeepsTheInstantWhenTheZoneChanges) {
    const FakeWallClock india(At(2024, 1, 1), 330);
    const FakeWallClock pacific(At(2024, 1, 1), -480);
    const std::string text = StoredMoment::Encode(At(2024, 1, 1, 12), india);
    // 12:00 in India is 06:30 UTC, which is 22:30 the day before on the US west coast.
    EXPECT_EQ(StoredMoment::Decode(text, pacific), At(2023, 12, 31, 22, 30));
}

TEST(StoredMoment, UsesTheCurrentWallClockByDefault) {
    WallClock::Scope scope(std::make_unique<FakeWallClock>(At(2024, 1, 1), 330));
    EXPECT_EQ(StoredMoment::Encode(At(2024, 1, 1)), "-8584975594854775808");
    EXPECT_EQ(StoredMoment::Decode("-8584975396854775808"), At(2024, 1, 1, 5, 30));
    // Now() is read twice here, which compares equal because the fake clock stands still.
    EXPECT_EQ(StoredMoment::Decode(StoredMoment::Encode(WallClock::Now())), WallClock::Now());
}

TEST(StoredMoment, TextThatIsNotAMomentIsAbsentWithOneWarning) {
    const FakeWallClock clock(At(2024, 1, 1));
    // The split literal keeps \0 from joining the digit 6 as one octal escape, and the length 21
    // (10 + 1 + 10) carries the text past the zero byte. The entries from "0" on are valid 64-bit
    // numbers that fail on the mark or on the tick range.
    const std::string cases[] = {
        "",
        " ",
        "abc",
        "-",
        "--5",
        "+5",
        "0x10",
        "1e5",
        "-8584975396854775808 ",  // trailing junk
        " -8584975396854775808",  // leading junk
        "-8584975396854775808x",
        "-85849753968547758.08",
        std::string("-858497539\0"
                    "6854775808",
                    21),
        "\xff\xfe",
        "-9223372036854775809",      // below the 64-bit range
        "-99999999999999999999999",  // far below it
        "9223372036854775808",       // above it
        std::string(1000, '9'),
        "0",  // no mark
        "-0",
        "638396640000000000",  // the right ticks without the mark
        "9223372036854775807",
        "-6067993060854775808",  // one tick past 9999-12-31 23:59:59.9999999
        "-4611686018427387904",  // another kind of mark
        "-1",
    };
    for (const std::string& text : cases) {
        // A fresh capture for each text keeps the counts apart; the check on all lines also rules
        // out a second message with other words.
        LogCapture log;
        EXPECT_EQ(StoredMoment::Decode(text, clock), std::nullopt) << '"' << text << '"';
        EXPECT_EQ(log.Count("is not a stored moment", LogLevel::Warning), 1) << log.Dump();
        EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    }
}

TEST(StoredMoment, ClampsAMomentThatLeavesTheCalendarInTheLocalZone) {
    // The first representable universal instant, shown eight hours earlier, is before year 1.
    const FakeWallClock pacific(At(2024, 1, 1), -480);
    LogCapture log;
    // This text is well formed, so it yields the nearest calendar end and a different warning, not
    // an absent value.
    EXPECT_EQ(StoredMoment::Decode("-9223372036854775808", pacific), DateTime::MinValue());
    EXPECT_EQ(log.Count("leaves years 1 to 9999", LogLevel::Warning), 1) << log.Dump();
}

}  // namespace
}  // namespace engine
