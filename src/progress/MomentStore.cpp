#include "progress/MomentStore.h"

#include "platform/core/Log.h"
#include "platform/services/FakeWallClock.h"
#include "platform/services/PrefStore.h"
#include "platform/services/StoredMoment.h"
#include "platform/services/WallClock.h"

using namespace engine;

namespace Kestrel {

namespace {
// Converting through a zone of offset zero turns the stored text straight into the
// universal instant it holds, with no local-time round trip to be ambiguous about.
const FakeWallClock& Universal() {
    static const FakeWallClock clock(DateTime::MinValue(), 0);
    return clock;
}
}  // namespace

DateTime MomentStore::UtcNow() { return WallClock::Current().UtcNow(); }

std::optional<DateTime> MomentStore::ReadUtc(const std::string& key) {
    PrefStore& store = PrefStore::Instance();
    if (!store.HasKey(key)) return std::nullopt;
    auto moment = StoredMoment::Decode(store.GetString(key), Universal());
    if (!moment) Log::Warning("MomentStore: the moment stored under '" + key + "' is unreadable; it counts as absent");
    return moment;
}

void MomentStore::WriteUtc(const std::string& key, DateTime utc) {
    PrefStore::Instance().SetString(key, StoredMoment::Encode(utc, Universal()));
}

DateTime MomentStore::ReadOrAnchor(const std::string& key, DateTime utcNow) {
    const auto stored = ReadUtc(key);
    if (stored && *stored <= utcNow) return *stored;
    if (stored)
        Log::Warning("MomentStore: the moment stored under '" + key + "' (" + stored->ToString() +
                     " UTC) lies in the future; the clock was set back, so it is re-anchored to now");
    WriteUtc(key, utcNow);
    return utcNow;
}

}  // namespace Kestrel
