/*
 * Converts between a local date and time and one decimal integer in text. Encoding takes the
 * clock's universal time and sets bit 63; decoding checks the text, clears that bit and has the
 * clock turn the ticks back into local time. Rejected text leaves through one helper that logs the
 * reason and gives nullopt, so the result alone does not tell why.
 */
#include "platform/services/StoredMoment.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Stored text may be anything; quote a short, printable excerpt of it in the log.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kLimit = 40;
    std::string out = "\"";
    // The limit counts input bytes, so 40 unprintable bytes grow to 160 characters. A newline
    // becomes \x0a and cannot split the log line.
    for (std::size_t i = 0; i < text.size() && i < kLimit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    out += text.size() > kLimit ? "\"..." : "\"";
    return out;
}

std::optional<DateTime> Reject(std::string_view text, const char* reason) {
    Log::Warning("StoredMoment: " + Quoted(text) + " is not a stored moment (" + reason + "); treating it as absent");
    return std::nullopt;
}

}  // namespace

std::string StoredMoment::Encode(DateTime local) { return Encode(local, WallClock::Current()); }

std::string StoredMoment::Encode(DateTime local, const WallClock& clock) {
    const DateTime utc = clock.ToUtc(local);
    // Tick 0 becomes -9223372036854775808 and tick 1 becomes -9223372036854775807.
    const auto packed = static_cast<std::int64_t>(static_cast<std::uint64_t>(utc.ticks()) | kLocalMark);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, packed);
    return std::string(buffer, result.ptr);
}

std::optional<DateTime> StoredMoment::Decode(std::string_view text) { return Decode(text, WallClock::Current()); }

std::optional<DateTime> StoredMoment::Decode(std::string_view text, const WallClock& clock) {
    if (text.empty()) return Reject(text, "empty");
    std::int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, packed);
    if (error == std::errc::result_out_of_range) return Reject(text, "out of the 64-bit range");
    // from_chars stops at the first character it cannot use: "-12x" parses as -12, and the ptr
    // test is what refuses it.
    if (error != std::errc() || ptr != end) return Reject(text, "not a decimal integer");
    const auto bits = static_cast<std::uint64_t>(packed);
    if ((bits & kLocalMark) == 0) return Reject(text, "no local-time mark");
    const auto utc = DateTime::FromTicks(static_cast<std::int64_t>(bits & ~kLocalMark));
    if (!utc) return Reject(text, "beyond year 9999");
    return clock.ToLocal(*utc);
}

}  // namespace engine
