#include "platform/services/WallClock.h"

#include <algorithm>
#include <utility>

#include "platform/core/ServiceLocator.h"
#include "platform/services/SystemWallClock.h"

namespace engine {

namespace {

// Probes near the ends of the calendar stay inside it without a warning.
DateTime Near(DateTime moment, TimeSpan by) {
    const std::int64_t ticks =
        std::clamp<std::int64_t>(TimeSpan::Sum(moment.ticks(), by.ticks()), 0, DateTime::kMaxTicks);
    return *DateTime::FromTicks(ticks);
}

}  // namespace

DateTime WallClock::ToLocal(DateTime utc) const { return utc + UtcOffsetAt(utc); }

DateTime WallClock::ToUtc(DateTime local) const {
    // Real zones change their offset at most once in any two days, so the offsets a day
    // either side are the only candidates for this local time.
    const TimeSpan day = TimeSpan::FromTicks(TimeSpan::kTicksPerDay);
    const TimeSpan before = UtcOffsetAt(Near(local, -day));
    const TimeSpan after = UtcOffsetAt(Near(local, day));
    const DateTime earlyGuess = Near(local, -before);
    const DateTime lateGuess = Near(local, -after);
    const bool earlyFits = UtcOffsetAt(earlyGuess) == before;
    const bool lateFits = UtcOffsetAt(lateGuess) == after;
    if (earlyFits && lateFits) return local - std::max(before, after);  // the earlier moment
    if (lateFits) return local - after;
    return local - before;  // fits, or falls in a skipped hour
}

WallClock& WallClock::Current() {
    return ServiceLocator<WallClock>::Get([] { return std::make_unique<SystemWallClock>(); });
}

std::unique_ptr<WallClock> WallClock::Install(std::unique_ptr<WallClock> clock) {
    return ServiceLocator<WallClock>::Install(std::move(clock));
}

}  // namespace engine
