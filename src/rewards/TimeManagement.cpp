/*
 * Measures the time since the last daily claim on a single persistent object, and calls into
 * Constants once a whole day has passed.
 */
#include "rewards/TimeManagement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "progress/Constants.h"
#include "rewards/BonusMoment.h"
#include "rewards/BundledWrites.h"

namespace Kestrel {

void TimeManagement::Awake() {
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Must come before the reading below, so that the claim time is read after the recovery has
    // run.
    BundledWrites::Recover();
    GetTheTimeDifference();
}

void TimeManagement::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void TimeManagement::GetTheTimeDifference() {
    currentDate = BonusMoment::NowUtc();
    const auto last = BonusMoment::ReadAnchored(Constants::DAILY_BONUS_LAST_TIME, "TimeManagement");
    bonusTimeDifference = currentDate - last.value_or(currentDate);
    // 23 h 59 min counts as 0 days and changes nothing; 24 h counts as 1.
    if (bonusTimeDifference.days() >= 1) Constants::SetDailyBonusDontShowAgain(1);
}

}  // namespace Kestrel
