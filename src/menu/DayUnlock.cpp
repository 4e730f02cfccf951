/*
 * Runs a lock overlay's countdown against UTC time. Awake reads the stored start moment, and
 * Update, about once a second, works out the opening moment and then either refreshes the text or
 * opens the mode and switches the overlay off. mudLock picks the wait and the key that records the
 * opening, while both kinds of lock count from the same stored start.
 */
#include "menu/DayUnlock.h"

#include <cstdio>

#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/PrefStore.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"

using namespace engine;

namespace Kestrel {

void DayUnlock::Awake() {
    // Only the clock object outlives the menu; the overlays stay with their screen.
    if (!instance) instance = this;
    GetTheTimeDifference();
}

void DayUnlock::OnDestroy() {
    // Only the registered overlay clears the handle, so another one going away leaves the
    // registration intact.
    if (instance.get() == this) instance.Reset();
}

void DayUnlock::GetTheTimeDifference() {
    currentDate = WallClock::Now();
    const DateTime nowUtc = MomentStore::UtcNow();
    startUtc_ = MomentStore::ReadOrAnchor(Constants::MUD_UNLOCK_TIME, nowUtc);
    bonusTimeDifference = nowUtc - startUtc_;
    // Set one second back so that the first Update need not wait out its one-second gate.
    timespent = Time::time() - 1.f;
    if (bonusTimeDifference.days() >= 1) Constants::SetDailyBonusDontShowAgain(1);
}

std::string DayUnlock::CountdownText(TimeSpan left) {
    if (left < TimeSpan::Zero()) left = TimeSpan::Zero();
    const std::int64_t totalSeconds = left.ticks() / TimeSpan::kTicksPerSecond;
    std::int64_t hours = totalSeconds / 3600;
    const int minutes = static_cast<int>(totalSeconds / 60 % 60);
    const int seconds = static_cast<int>(totalSeconds % 60);
    char buffer[64];
    // Exactly 86400 s still reads 24:00:00. Above that the days are split off: 90000 s is 25 hours
    // and reads 1d 01:00:00.
    if (totalSeconds > 24 * 3600) {
        const std::int64_t days = hours / 24;
        hours %= 24;
        std::snprintf(buffer, sizeof buffer, "%lldd %02lld:%02d:%02d", static_cast<long long>(days),
                      static_cast<long long>(hours), minutes, seconds);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02d:%02d", static_cast<long long>(hours), minutes, seconds);
    }
    return std::string("UNLOCKS IN\n") + buffer;
}

void DayUnlock::Update() {
    if (Time::time() - timespent < 1.f) return;
    timespent = Time::time();
    const DateTime nowUtc = MomentStore::UtcNow();
    // A clock set back since the check: nobody waits longer than the nominal time.
    if (startUtc_ > nowUtc) startUtc_ = MomentStore::ReadOrAnchor(Constants::MUD_UNLOCK_TIME, nowUtc);
    const DateTime opening = startUtc_ + (mudLock ? kMudWait : kFreeStyleWait);
    bonusTime = opening - nowUtc;
    // Without a menu instance the opening is put off: the text stays at 00:00:00 and the test runs
    // again a second later.
    if (bonusTime.totalSeconds() <= 0.0 && MainMenuScript::instance) {
        PrefStore::Instance().SetInt(mudLock ? Constant::MudRaceUnlocked : Constant::FreeStyleUnlocked, 1);
        MainMenuScript::OpenModeButton(Handle<GameObject>(&gameObject()));
        if (MudUnlockDialog) MudUnlockDialog->SetActive(true);
        gameObject().SetActive(false);
        return;
    }
    nextBonusTimer = CountdownText(bonusTime);
    if (timerText) timerText->text(nextBonusTimer);
}

}  // namespace Kestrel
