/*
 * Builds spans from fractional units and prints them. The factories share one helper that scales
 * by the unit's tick count, rounds, and saturates before converting to an integer. Printing splits
 * the magnitude into days, clock fields and a fraction, leaving out zero days and a zero fraction.
 */
#include "platform/services/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {
TimeSpan FromUnits(double amount, std::int64_t ticksPerUnit) {
    // NaN would fail both range tests below, and converting it to an integer is undefined, so it
    // is caught first.
    if (std::isnan(amount)) return TimeSpan();
    const double ticks = std::round(amount * static_cast<double>(ticksPerUnit));
    // 2^63 is exactly representable; anything at or past it saturates.
    if (ticks >= 9223372036854775808.0) return TimeSpan::MaxValue();
    if (ticks <= -9223372036854775808.0) return TimeSpan::MinValue();
    return TimeSpan(static_cast<std::int64_t>(ticks));
}
}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, kTicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, kTicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, kTicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, kTicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, kTicksPerMillisecond); }

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so the most negative span prints too.
    const bool negative = ticks_ < 0;
    // Negating the lowest value directly would overflow. Adding 1 first makes the negation give
    // 2^63 - 1, and the last 1 is added in unsigned arithmetic to reach 2^63.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(ticks_ + 1)) + 1 : static_cast<std::uint64_t>(ticks_);
    const std::uint64_t days = magnitude / kTicksPerDay;
    const auto hours = static_cast<unsigned>(magnitude / kTicksPerHour % 24);
    const auto minutes = static_cast<unsigned>(magnitude / kTicksPerMinute % 60);
    const auto seconds = static_cast<unsigned>(magnitude / kTicksPerSecond % 60);
    const auto fraction = static_cast<unsigned>(magnitude % kTicksPerSecond);

    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
    // n is where the next piece starts. 36 hours prints as 1.12:00:00 and -15,000,000 ticks as
    // -00:00:01.5000000.
    if (days != 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof buffer - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction != 0) std::snprintf(buffer + n, sizeof buffer - n, ".%07u", fraction);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, TimeSpan value) { return out << value.ToString(); }

}  // namespace engine
