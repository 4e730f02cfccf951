/*
 * Measures the hour since the last stored claim and shows it on the menu's bonus button. Awake
 * settles which copy lives on and takes the first reading; Update then redraws the button about
 * once a second, but only after GetTheTimeDifference has found a claim. RemainingTime works the
 * wait out from the store again, so it does not depend on the last redraw.
 */
#include "rewards/HourlyBonus.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "rewards/BundledWrites.h"

namespace Kestrel {

using namespace engine;

namespace {

// The last claim, or absent before the first one. A claim that lies in the future (the
// clock was set back) or does not parse counts from now.
std::optional<DateTime> LastClaim() {
    if (!PrefStore::Instance().HasKey(Constants::HOURLY_BONUS_LAST_TIME)) return std::nullopt;
    return MomentStore::ReadOrAnchor(Constants::HOURLY_BONUS_LAST_TIME, MomentStore::UtcNow());
}

}  // namespace

void HourlyBonus::Awake() {
    if (instance && instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    GetTheTimeDifference();
}

void HourlyBonus::OnDestroy() {
    // Only the registered copy clears the handle; a duplicate being destroyed must leave the
    // survivor reachable.
    if (instance.get() == this) instance.Reset();
}

void HourlyBonus::GetTheTimeDifference() {
    currentDate = MomentStore::UtcNow();
    const auto last = LastClaim();
    bonusTimeDifference = currentDate - last.value_or(currentDate);
    if (last) {
        isNotFirstTime = true;
        // Dating the last refresh one second back lets the next Update redraw at once instead of
        // showing a stale button for a second.
        timespent = Time::time() - 1.f;
    }
    if (bonusTimeDifference.days() >= 1) Constants::SetDailyBonusDontShowAgain(1);
}

double HourlyBonus::RemainingTime() const {
    const auto last = MomentStore::ReadUtc(Constants::HOURLY_BONUS_LAST_TIME);
    if (!last) return 0.0;
    const DateTime now = MomentStore::UtcNow();
    // A claim that seems to lie ahead (the clock went back) waits one hour at most.
    const DateTime from = *last > now ? now : *last;
    // A claim 40 minutes old gives 1200 seconds, one 90 minutes old gives -1800, and one dated
    // ahead gives the full 3600.
    return (from + TimeSpan(0, kWaitHours, 0, 0) - now).totalSeconds();
}

void HourlyBonus::Update() {
    if (!isNotFirstTime || Time::time() - timespent < 1.f) return;
    timespent = Time::time();
    const auto last = LastClaim();
    const DateTime now = MomentStore::UtcNow();
    // No stored claim yields a zero span, which the test below treats as due.
    bonusTime = last ? *last + TimeSpan(0, kWaitHours, 0, 0) - now : TimeSpan::Zero();
    if (bonusTime.totalSeconds() <= 0.0) {
        ShowOnButton(true);
        return;
    }
    nextBonusTimer = Clock(bonusTime);
    ShowOnButton(false);
}

void HourlyBonus::ShowOnButton(bool due) {
    if (Image* image = hourlyBonusImageComponent.get()) {
        image->sprite(due ? hourlyBonusAvailable : hourlyBonusUnAvailable);
        image->color(due ? availableColor : unavailableColor);
    }
    if (Text* text = hourlyBonusTimer.get()) text->text(due ? kCollectText : nextBonusTimer);
}

std::string HourlyBonus::Clock(TimeSpan span) {
    char buffer[48];
    // Whole days are not printed and signs are dropped: 65 seconds and -65 seconds both read
    // 00:01:05.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", std::abs(span.hours()), std::abs(span.minutes()),
                  std::abs(span.seconds()));
    return buffer;
}

}  // namespace Kestrel
