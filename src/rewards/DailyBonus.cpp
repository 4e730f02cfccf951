/*
 * Decides whether a ladder entry is due, offers it, and pays it when GiveBonus is called with its
 * number. Start runs DecideBonus, which refreshes the shared TimeManagement clock and then shows
 * the wait, offers an entry through SetupBonus or restarts the ladder. GiveBonus commits the claim
 * and runs DecideBonus again, which moves the display on to the next entry. The entry number, the
 * last claim time and the flag that permits an offer live in the store, while offered_ and
 * currentBonus describe only the offer now on screen.
 */
#include "rewards/DailyBonus.h"

#include "audio/SoundManager_Script.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/services/PrefStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "progress/TimeManagement.h"
#include "rewards/BundledWrites.h"
#include "rewards/CoinAnimationManager.h"

namespace Kestrel {

using namespace engine;

void DailyBonus::Start() { StartRoutine(DecideBonus(), "DailyBonus.DecideBonus"); }

// The day count picks the outcome: 0 shows the wait, 1 offers the stored entry, and 2 or more
// means a day was missed and resets the ladder. With no stored claim time the clock reports 0
// days, so the waiting state is laid out first and entry 0 is then offered over it if the flag is
// 1.
Routine DailyBonus::DecideBonus() {
    co_await WaitSeconds(1.f);
    if (dailyBonuses.empty()) {
        Log::Warning("DailyBonus: the ladder has no entries; nothing to offer");
        co_return;
    }
    TimeManagement* clock = TimeManagement::instance.get();
    if (!clock) {
        Log::Warning("DailyBonus: no daily clock; nothing to offer");
        co_return;
    }
    // A last claim that does not parse would hold the ladder shut for good: count from now.
    if (PrefStore::Instance().HasKey(Constants::DAILY_BONUS_LAST_TIME) &&
        !MomentStore::ReadUtc(Constants::DAILY_BONUS_LAST_TIME))
        MomentStore::ReadOrAnchor(Constants::DAILY_BONUS_LAST_TIME, MomentStore::UtcNow());
    // Measured now, not at launch, so a menu shown again later in the same run sees the
    // days that have really passed.
    clock->GetTheTimeDifference();
    const int days = clock->elapsedDays;
    int next = Constants::GetDailyBonusNumber();
    // The stored number is used as an index into dailyBonuses, so on a ladder of 7 a stored 7 is
    // already out of range and falls back to 0.
    if (next < 0 || next >= ladderLength()) {
        Log::Warning("DailyBonus: stored entry " + std::to_string(next) + " is outside the ladder of " +
                     std::to_string(ladderLength()) + "; starting it again");
        next = 0;
        Constants::SetDailyBonusNumber(0);
    }
    if (days == 0) ShowTimerWithNextBonus(next);
    // A claim sets this flag to 0, and the clock sets it back to 1 when it sees a later calendar
    // day, so the routine ends here for the rest of the claim's day.
    if (Constants::GetDailyBonusDontShowAgain() != 1) co_return;
    if (!PrefStore::Instance().HasKey(Constants::DAILY_BONUS_LAST_TIME))
        SetupBonusNow(0);
    else if (days == 1)
        SetupBonusNow(next);
    else if (days >= 2)
        ResetDailyBonus();
}

void DailyBonus::WriteRemainingDays(int count) {
    for (auto& text : remainingDaysText)
        if (text) text->text(std::to_string(count));
}

void DailyBonus::ShowTimerWithNextBonus(int bonusNumber) {
    if (crossButton) crossButton->SetActive(true);
    StopPulse();
    offered_ = false;
    for (auto& bonus : dailyBonuses)
        if (bonus.bonusButton) bonus.bonusButton->interactable(false);
    // The next entry is included in the count: with entry 2 next on a ladder of 7, 5 remain.
    WriteRemainingDays(ladderLength() - bonusNumber);
}

void DailyBonus::SetupBonusNow(int bonusNumber) { StartRoutine(SetupBonus(bonusNumber), "DailyBonus.SetupBonus"); }

Routine DailyBonus::SetupBonus(int bonusNumber) {
    currentBonus = bonusNumber;
    // Set before the waits below, so offered() already reports the entry while mayOpen is still
    // holding the dialog back.
    offered_ = true;
    // The offered entry is left out of the count here: with entry 2 on offer on a ladder of 7, 4
    // remain after it.
    WriteRemainingDays(ladderLength() - bonusNumber - 1);
    co_await NextFrame();
    // One dialog at a time: the ladder waits until nothing else is up.
    co_await WaitUntil([this] { return !mayOpen || mayOpen(); });
    if (dailyBonusUIObject) dailyBonusUIObject->SetActive(true);
    ArrangeCurrentBonus();
}

// Leaves only the offered entry's button interactable and makes it pulse. Repeated calls do not
// stack pulses, because the old one is stopped first, and with nothing on offer it returns with
// every button disabled.
void DailyBonus::ArrangeCurrentBonus() {
    StopPulse();
    for (int i = 0; i < ladderLength(); ++i)
        if (Button* b = dailyBonuses[static_cast<std::size_t>(i)].bonusButton.get())
            b->interactable(offered_ && i == currentBonus);
    if (!offered_ || currentBonus < 0 || currentBonus >= ladderLength()) return;
    if (Button* b = dailyBonuses[static_cast<std::size_t>(currentBonus)].bonusButton.get()) {
        Transform& t = b->transform();
        // The loop count of -1 repeats without end, so the handle is kept for StopPulse, and the
        // link ties the tween to the life of the button's object.
        pulse_ = &Tween::Scale(t, Vector3(1.1f), 1.f).SetLoops(-1, LoopType::Yoyo).SetLink(b->gameObject());
    }
}

// A killed pulse can leave its button anywhere between scale 1 and 1.1, so the buttons are all put
// back to 1.
void DailyBonus::StopPulse() {
    if (Tween* t = pulse_.get()) t->Kill();
    pulse_.Reset();
    for (auto& bonus : dailyBonuses)
        if (bonus.bonusButton) bonus.bonusButton->transform().localScale(Vector3(1.f));
}

void DailyBonus::DailyBonusToggle(bool value) {
    if (dailyBonusUIObject) dailyBonusUIObject->SetActive(value);
}

// Deleting the claim time is what lets the next DecideBonus pass offer entry 0. The clock then
// reports 0 days, so that pass cannot come back here, and the flag was already set to 1 by the
// measurement that found the missed days.
void DailyBonus::ResetDailyBonus() {
    Constants::SetDailyBonusNumber(0);
    PrefStore::Instance().DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
    StartRoutine(DecideBonus(), "DailyBonus.DecideBonus");
}

void DailyBonus::GiveBonus(int bonusID) {
    if (auto* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
    // One offer pays once: offered_ is cleared right after this check, before the payout, so a
    // second call for the same entry ends here, as does a call for a different entry.
    if (!offered_ || bonusID != currentBonus || bonusID < 0 || bonusID >= ladderLength()) {
        Log::Warning("DailyBonus: entry " + std::to_string(bonusID) + " is not on offer; nothing paid");
        return;
    }
    offered_ = false;
    const Bonus& b = dailyBonuses[static_cast<std::size_t>(bonusID)];
    const int last = ladderLength() - 1;
    // The claim's bookkeeping and its payout land together. After the last entry the ladder
    // starts again at entry 0, a day later like any other entry.
    BundledWrites claim;
    // Clearing the flag keeps a second offer from appearing on the same day. On a ladder of 7,
    // claiming entry 5 stores 6 as the next one and claiming entry 6 stores 0.
    claim.SetInt(Constants::DAILY_BONUS_DONT_SHOW_AGAIN, 0)
        .SetMoment(Constants::DAILY_BONUS_LAST_TIME, MomentStore::UtcNow())
        .SetInt(Constants::DAILY_BONUS_NUMBER, bonusID < last ? bonusID + 1 : 0);
    int coins = 0;
    std::string sentence;
    // A truck is owned when its lock key holds 1, the value a truck claim writes below. An owned
    // truck pays the entry's coinValue instead.
    const bool ownedTruck =
        b.bonusType == BonusType::Truck && PrefStore::Instance().GetInt(Constant::CarLockKey(b.integer), 0) == 1;
    if (b.bonusType == BonusType::Coins || ownedTruck) {
        coins = b.bonusType == BonusType::Coins ? b.integer : b.coinValue;
        claim.SetInt(Constant::Coins, BundledWrites::CoinsPlus(coins));
        sentence = WithAmount(ownedTruck ? ownedTruckReward : coinsReward, coins);
    } else {
        claim.SetInt(Constant::CarLockKey(b.integer), 1);
        sentence = truckReward;
    }
    // The claim is stored before any of the display work below, so a missing button, dialog or
    // picture does not affect what was paid.
    claim.Commit();

    Button* button = b.bonusButton.get();
    if (coins > 0 && button)
        if (auto* fly = CoinAnimationManager::instance.get())
            if (auto* rect = button->GetComponent<RectTransform>()) {
                const Vector2 p = rect->anchoredPosition();
                fly->SpawnCoins({p.x, p.y, 0.f});
            }
    // A truck unlock leaves coins at 0, and that is what selects the unlock dialogs.
    if (coins == 0)
        for (auto& dialog : unlockedDialog)
            if (dialog) dialog->SetActive(true);
    if (rewardText) rewardText->text(sentence);
    StopPulse();
    if (button) button->interactable(false);
    if (RewardImage && button) {
        // The day's own picture (its coin or star), not the card it sits on: the card's face is
        // a plain plate that read as a blank square in the reward box.
        const Transform* icon = button->transform().Find("Icon");
        // A button without a child named "Icon" supplies its own image instead.
        const GameObject& holder = icon ? icon->gameObject() : button->gameObject();
        if (auto* picture = holder.GetComponent<Image>()) {
            RewardImage->sprite(picture->sprite());
            RewardImage->color(picture->color());
        }
    }
    if (auto* clock = TimeManagement::instance.get()) clock->GetTheTimeDifference();
    StartRoutine(DecideBonus(), "DailyBonus.DecideBonus");
    // The reward box replaces the ladder rather than showing through it.
    if (RewardDialog) {
        if (dailyBonusUIObject) dailyBonusUIObject->SetActive(false);
        RewardDialog->SetActive(true);
    }
}

}  // namespace Kestrel
