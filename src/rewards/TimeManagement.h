#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace Kestrel {

// The daily bonus's clock: how long ago the last daily claim was. One lives for the whole
// run on its own persistent object; later copies remove themselves.
class TimeManagement : public engine::Component {
public:
    static inline engine::Handle<TimeManagement> instance;

    // Universal time of the last refresh.
    engine::DateTime currentDate;
    engine::TimeSpan bonusTimeDifference;

    void Awake() override;
    void OnDestroy() override;

    // Measures the time since the last claim; re-arms the daily ladder after a whole day.
    void GetTheTimeDifference();
    // Whole days of bonusTimeDifference, truncated.
    int elapsedDays() const { return bonusTimeDifference.days(); }
};

}  // namespace Kestrel
