#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace engine {

// A signed length of time in 100-nanosecond ticks. Arithmetic saturates at the ends of the
// 64-bit range instead of wrapping, so a bad clock can never turn a wait into its opposite.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Whole units; the parts may have any sign and are simply added up.
    constexpr TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                       std::int64_t milliseconds = 0)
        : ticks_(Sum(Sum(Sum(Sum(Mul(days, kTicksPerDay), Mul(hours, kTicksPerHour)), Mul(minutes, kTicksPerMinute)),
                         Mul(seconds, kTicksPerSecond)),
                     Mul(milliseconds, kTicksPerMillisecond))) {}

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Fractional amounts round to the nearest tick; NaN gives zero, out-of-range values saturate.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    constexpr std::int64_t ticks() const { return ticks_; }

    // Components: whole days, then the remaining hours (-23..23), minutes, seconds and
    // milliseconds. Each takes the sign of the whole span.
    constexpr int days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    constexpr int minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    constexpr int seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    constexpr int milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }

    // The whole span in one unit, fractions included.
    constexpr double totalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    constexpr double totalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    constexpr double totalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    constexpr double totalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(Sum(ticks_, other.ticks_)); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(Difference(ticks_, other.ticks_)); }
    constexpr TimeSpan operator-() const { return TimeSpan(Difference(0, ticks_)); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", for logs and test output.
    std::string ToString() const;

    // Saturating tick arithmetic shared with DateTime.
    static constexpr std::int64_t Sum(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
        return out;
    }
    static constexpr std::int64_t Difference(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? INT64_MAX : INT64_MIN;
        return out;
    }
    static constexpr std::int64_t Mul(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
        return out;
    }

private:
    std::int64_t ticks_ = 0;
};

std::ostream& operator<<(std::ostream& out, TimeSpan value);

}  // namespace engine
