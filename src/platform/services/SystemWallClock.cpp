/*
 * Reads the system clock and the platform's time zone rules, converting between time since the
 * Unix epoch and DateTime's ticks.
 */
#include "platform/services/SystemWallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime SystemWallClock::UtcNow() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceUnixEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    const auto moment = DateTime::FromTicks(DateTime::kUnixEpochTicks + sinceUnixEpoch.count());
    return moment ? *moment : DateTime::MinValue();
}

TimeSpan SystemWallClock::UtcOffsetAt(DateTime utc) const {
    // Whole seconds are enough: no zone has ever had a finer offset.
    const std::int64_t ticksSinceUnixEpoch = utc.ticks() - DateTime::kUnixEpochTicks;
    std::int64_t seconds = ticksSinceUnixEpoch / TimeSpan::kTicksPerSecond;
    // Division truncates toward zero, so a moment before 1970 needs a step down: -1 tick gives
    // quotient 0, corrected to second -1.
    if (ticksSinceUnixEpoch % TimeSpan::kTicksPerSecond < 0) --seconds;
    const auto when = static_cast<std::time_t>(seconds);
    // localtime_r need not re-read the zone settings itself, so without this call a zone change
    // could go unnoticed.
    tzset();
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return TimeSpan();
    return TimeSpan::FromTicks(local.tm_gmtoff * TimeSpan::kTicksPerSecond);
}

}  // namespace engine
