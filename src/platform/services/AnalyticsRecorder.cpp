/*
 * Counts exact, case-sensitive matches by scanning the recorded names; 0 when none match.
 */
#include "platform/services/AnalyticsRecorder.h"

#include <algorithm>

namespace engine {

int AnalyticsRecorder::Count(std::string_view eventName) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), eventName));
}

}  // namespace engine
