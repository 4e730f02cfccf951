/*
 * Stores the local starting moment as universal time by subtracting the offset.
 */
#include "platform/services/FakeWallClock.h"

namespace engine {

FakeWallClock::FakeWallClock(DateTime local, int utcOffsetMinutes) : offset_(0, 0, utcOffsetMinutes, 0) {
    utc_ = local - offset_;
}

}  // namespace engine
