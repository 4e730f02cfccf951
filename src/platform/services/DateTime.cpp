/*
 * Converts between tick counts and calendar dates by way of a day number, where day 0 is
 * 0001-01-01. FromParts checks its parts and then combines them; year(), month() and day() each
 * redo the reverse conversion from ticks_. Both span operators end in Clamped, which keeps results
 * in range.
 */
#include "platform/services/DateTime.h"

#include <cstdio>
#include <ostream>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Days from 0001-01-01 to the given civil date, and back (era arithmetic over 400-year cycles).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before, so 2024-02-29 falls in year 2023.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Gives the day of the year from 1 March without a month table. For 1 May, m - 3 is 2 and (306
    // + 2) / 5 is 61, the days of March and April.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 days from 0000-03-01 to 1970-01-01, 719162 from 0001-01-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

// The reverse of DaysFromCivil. Day 0 gives z 306, era 0, yoe 0 and doy 306; mp is then 10, so m
// is 1, d is 1, and the January correction raises the year from 0 to 1.
constexpr Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. Day 1460 ends the fourth year: 1459 / 365 is
    // 3, while 1460 / 365 would already give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), m, d};
}

// These tie the conversions to the constants in DateTime at compile time, so a slip in either
// stops the build.
static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) * TimeSpan::kTicksPerDay == DateTime::kUnixEpochTicks);
static_assert((DaysFromCivil(9999, 12, 31) + 1) * TimeSpan::kTicksPerDay - 1 == DateTime::kMaxTicks);
static_assert(CivilFromDays(0).year == 1 && CivilFromDays(0).month == 1 && CivilFromDays(0).day == 1);

constexpr bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::kTicksPerDay); }

DateTime Clamped(DateTime from, TimeSpan span, std::int64_t ticks) {
    // The test matches the range FromTicks accepts, so its result is present and can be
    // dereferenced.
    if (ticks >= 0 && ticks <= DateTime::kMaxTicks) return *DateTime::FromTicks(ticks);
    const DateTime limit = ticks < 0 ? DateTime::MinValue() : DateTime::MaxValue();
    Log::Warning("DateTime: " + from.ToString() + " moved by " + span.ToString() + " leaves years 1 to 9999; using " +
                 limit.ToString());
    return limit;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t subSecondTicks) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    // Comes after the month check, because DaysInMonth relies on a valid month.
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (subSecondTicks < 0 || subSecondTicks >= TimeSpan::kTicksPerSecond) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                    minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond + subSecondTicks);
}

int DateTime::year() const { return CivilOf(ticks_).year; }
int DateTime::month() const { return static_cast<int>(CivilOf(ticks_).month); }
int DateTime::day() const { return static_cast<int>(CivilOf(ticks_).day); }

DateTime DateTime::operator+(TimeSpan span) const { return Clamped(*this, span, TimeSpan::Sum(ticks_, span.ticks())); }

DateTime DateTime::operator-(TimeSpan span) const {
    // The span is negated only for the warning, which describes the move as an addition.
    return Clamped(*this, -span, TimeSpan::Difference(ticks_, span.ticks()));
}

std::string DateTime::ToString() const {
    const Civil c = CivilOf(ticks_);
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", c.year, c.month, c.day, hour(),
                          minute(), second());
    // Seven digits, one tick being the last place: 5 ticks print as .0000005. Writing at n
    // replaces the terminating zero.
    if (subSecondTicks() != 0)
        std::snprintf(buffer + n, sizeof buffer - n, ".%07lld", static_cast<long long>(subSecondTicks()));
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) { return out << value.ToString(); }

}  // namespace engine
