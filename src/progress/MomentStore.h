#pragma once

#include <optional>
#include <string>

#include "platform/services/DateTime.h"

namespace Kestrel {

// Stored moments read and written as universal instants. The stored text keeps its usual
// form (universal ticks with the local mark); waits are measured between instants, so a
// daylight-saving change or a zone change neither shortens nor lengthens one.
class MomentStore {
public:
    static engine::DateTime UtcNow();
    // Absent when the key is missing; an unreadable value counts as absent (logged).
    static std::optional<engine::DateTime> ReadUtc(const std::string& key);
    static void WriteUtc(const std::string& key, engine::DateTime utc);
    // The stored moment, or now when there is none, it does not parse, or it lies in the
    // future (the clock was set back): then now is recorded in its place and returned.
    static engine::DateTime ReadOrAnchor(const std::string& key, engine::DateTime utcNow);
};

}  // namespace Kestrel
