#pragma once

#include "platform/services/WallClock.h"

namespace engine {

// A wall clock that stands still until told otherwise, in a zone with a fixed offset.
// Tests install one (WallClock::Scope) and move it by hand.
class FakeWallClock : public WallClock {
public:
    // Starts at the given local moment in a zone that many minutes ahead of universal time.
    explicit FakeWallClock(DateTime local = DateTime::MinValue(), int utcOffsetMinutes = 0);

    DateTime UtcNow() const override { return utc_; }
    TimeSpan UtcOffsetAt(DateTime) const override { return offset_; }

    // Jumps to a local moment in the current zone.
    void Set(DateTime local) { utc_ = local - offset_; }
    void SetUtc(DateTime utc) { utc_ = utc; }
    void Advance(TimeSpan span) { utc_ += span; }

    // Moving to another zone keeps the universal moment; local time shifts with it.
    int utcOffsetMinutes() const { return static_cast<int>(offset_.ticks() / TimeSpan::kTicksPerMinute); }
    void utcOffsetMinutes(int minutes) { offset_ = TimeSpan(0, 0, minutes, 0); }

private:
    TimeSpan offset_;
    DateTime utc_;
};

}  // namespace engine
