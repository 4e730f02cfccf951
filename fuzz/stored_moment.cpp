// Stored moments come back from the store as any text at all.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/services/FakeWallClock.h"
#include "platform/services/StoredMoment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    fuzz::Quiet();
    static const FakeWallClock clock(*DateTime::FromParts(2026, 12, 23, 10, 0, 0), 0);
    const auto moment = StoredMoment::Decode(fuzz::Text(data, size), clock);
    if (!moment) return 0;
    // What decodes must keep its meaning through another round.
    const auto again = StoredMoment::Decode(StoredMoment::Encode(*moment, clock), clock);
    if (!again || *again != *moment) fuzz::Fail("a decoded moment does not survive encoding");
    return 0;
}
