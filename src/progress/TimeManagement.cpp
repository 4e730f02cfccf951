/*
 * Measures how long ago the daily bonus was last claimed, as a universal time span and as a count
 * of local calendar days, and sets the flag that permits an offer once that count reaches one.
 * Awake keeps one instance across scenes and takes the first measurement; DailyBonus measures
 * again before it decides and after a claim.
 */
#include "progress/TimeManagement.h"

#include "platform/core/GameObject.h"
#include "platform/services/WallClock.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"

using namespace engine;

namespace Kestrel {

void TimeManagement::Awake() {
    if (!instance) {
        instance = this;
        DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    GetTheTimeDifference();
}

void TimeManagement::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void TimeManagement::GetTheTimeDifference() {
    currentDate = WallClock::Now();
    const DateTime nowUtc = MomentStore::UtcNow();
    const auto last = MomentStore::ReadUtc(Constants::DAILY_BONUS_LAST_TIME);
    DateTime lastUtc = nowUtc;
    if (last && *last <= nowUtc) {
        lastUtc = *last;
    } else if (last) {
        // The clock was set back past the last claim: count from now, so the next bonus is
        // at most a day away.
        lastUtc = MomentStore::ReadOrAnchor(Constants::DAILY_BONUS_LAST_TIME, nowUtc);
    }
    bonusTimeDifference = nowUtc - lastUtc;
    const WallClock& wall = WallClock::Current();
    // Dividing local ticks by the ticks in a day gives a day number, so a claim at 23:50 and a
    // check at 00:10 are one day apart after only 20 minutes.
    const auto date = [&](DateTime utc) { return wall.ToLocal(utc).ticks() / TimeSpan::kTicksPerDay; };
    elapsedDays = static_cast<int>(date(nowUtc) - date(lastUtc));
    if (elapsedDays >= 1) Constants::SetDailyBonusDontShowAgain(1);
}

}  // namespace Kestrel
