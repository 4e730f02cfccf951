/*
 * Turns bonus times into stored text and back, working in universal time throughout. Encode and
 * Read hand StoredMoment the same zero-offset zone; if only one of them changed zone, moments
 * would come back shifted. ReadAnchored builds on Read and replaces an entry it cannot use.
 */
#include "rewards/BonusMoment.h"

#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/services/StoredMoment.h"
#include "platform/services/WallClock.h"

namespace Kestrel {

using namespace engine;

namespace {

// A zone that is universal time: the stored form converts through it without any offset.
class UniversalZone final : public WallClock {
public:
    DateTime UtcNow() const override { return WallClock::Current().UtcNow(); }
    TimeSpan UtcOffsetAt(DateTime) const override { return TimeSpan::Zero(); }
};

const UniversalZone& Universal() {
    static const UniversalZone zone;
    return zone;
}

}  // namespace

DateTime BonusMoment::NowUtc() { return WallClock::Current().UtcNow(); }

std::string BonusMoment::Encode(DateTime utc) { return StoredMoment::Encode(utc, Universal()); }

std::optional<DateTime> BonusMoment::Read(const std::string& key) {
    PrefStore& store = PrefStore::Instance();
    if (!store.HasKey(key)) return std::nullopt;
    return StoredMoment::Decode(store.GetString(key), Universal());
}

std::optional<DateTime> BonusMoment::ReadAnchored(const std::string& key, const char* who) {
    PrefStore& store = PrefStore::Instance();
    // Tested before Read, whose empty result can mean a missing key or undecodable text; only the
    // latter is to be replaced by now.
    if (!store.HasKey(key)) return std::nullopt;
    const DateTime now = NowUtc();
    const std::optional<DateTime> stored = Read(key);
    if (stored && *stored <= now) return stored;
    Log::Warning(std::string(who) + ": " + key + (stored ? " lies in the future (" + stored->ToString() + " UTC)" : " does not parse") +
                 "; counting from now");
    // Saved as well as returned, so later calls count from this same instant instead of anchoring
    // afresh each time.
    store.SetString(key, Encode(now));
    return now;
}

}  // namespace Kestrel
