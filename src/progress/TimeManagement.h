#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace Kestrel {

// The daily-bonus clock, one for the whole run: how long ago the last daily bonus was
// claimed, and whether a new one may be offered. The ladder counts the player's calendar
// days, so noon to noon is one day across either clock change (23 or 25 real hours).
class TimeManagement : public engine::Component {
public:
    static inline engine::Handle<TimeManagement> instance;

    engine::DateTime currentDate;
    engine::TimeSpan bonusTimeDifference;
    // Calendar days in the player's zone from the last claim's date to today's.
    int elapsedDays = 0;

    void Awake() override;
    void OnDestroy() override;
    void GetTheTimeDifference();
};

}  // namespace Kestrel
