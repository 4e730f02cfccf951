#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/services/TimeSpan.h"

namespace engine {

// A calendar date and time of day (proleptic Gregorian, years 1 to 9999) counted in 100-ns
// ticks since 0001-01-01 00:00. The value carries no zone: whether it is local or universal
// time is up to whoever holds it, and WallClock converts between the two.
class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    // 1970-01-01 00:00, where Unix time starts.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
    // Absent when the ticks fall outside years 1 to 9999.
    static constexpr std::optional<DateTime> FromTicks(std::int64_t ticks) {
        if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
        return DateTime(ticks);
    }
    // Absent when a part is out of range (month 13, 30 February, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             std::int64_t subSecondTicks = 0);

    constexpr std::int64_t ticks() const { return ticks_; }
    int year() const;
    int month() const;  // 1..12
    int day() const;    // 1..31
    constexpr int hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    constexpr int minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    constexpr int second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    constexpr int millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
    constexpr std::int64_t subSecondTicks() const { return ticks_ % TimeSpan::kTicksPerSecond; }
    constexpr int dayOfWeek() const {
        return static_cast<int>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
    }  // 0 = Sunday
    constexpr DateTime date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay); }
    constexpr TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    // Results outside years 1 to 9999 are clamped to the nearest end, with a warning.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "YYYY-MM-DD hh:mm:ss[.fffffff]", for logs and test output.
    std::string ToString() const;

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}

    std::int64_t ticks_ = 0;
};

std::ostream& operator<<(std::ostream& out, const DateTime& value);

}  // namespace engine
