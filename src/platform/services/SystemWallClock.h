#pragma once

#include "platform/services/WallClock.h"

namespace engine {

// The device's clock and its local time zone (TZ, else /etc/localtime), re-read on every
// question so a zone change while the game runs is seen at once.
class SystemWallClock : public WallClock {
public:
    DateTime UtcNow() const override;
    TimeSpan UtcOffsetAt(DateTime utc) const override;
};

}  // namespace engine
