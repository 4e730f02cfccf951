#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/DateTime.h"
#include "platform/services/WallClock.h"

namespace engine {

// The text form of a local moment kept in the store: the decimal signed 64-bit count of
// 100-ns ticks of universal time since 0001-01-01 00:00, with the top bit set to mark it as
// a local time (so the number is negative). Storing universal time keeps a moment meaning
// the same instant when the device changes zone; it is read back as local time in the zone
// the clock is in then.
class StoredMoment {
public:
    static constexpr std::uint64_t kLocalMark = std::uint64_t{1} << 63;

    // Converts through the current WallClock's zone unless a clock is given.
    static std::string Encode(DateTime local);
    static std::string Encode(DateTime local, const WallClock& clock);

    // Absent, with a warning, for text that is not a stored moment: empty, not a plain
    // decimal integer, out of the 64-bit range, without the mark, or beyond year 9999.
    static std::optional<DateTime> Decode(std::string_view text);
    static std::optional<DateTime> Decode(std::string_view text, const WallClock& clock);
};

}  // namespace engine
