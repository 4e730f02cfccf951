#pragma once

#include <optional>
#include <string>

#include "platform/services/DateTime.h"

namespace Kestrel {

// The bonus clocks' view of stored moments: instants in universal time, so waits and elapsed
// days do not move when daylight saving starts or ends or the device changes zone. The text
// keeps the stored-moment form.
class BonusMoment {
public:
    static engine::DateTime NowUtc();
    static std::string Encode(engine::DateTime utc);
    // Absent when the key is absent.
    static std::optional<engine::DateTime> Read(const std::string& key);
    // The stored instant, or absent. One found in the future (the clock was set back) or not
    // parsing is re-anchored to now and stored again, with a log line.
    static std::optional<engine::DateTime> ReadAnchored(const std::string& key, const char* who);
};

}  // namespace Kestrel
