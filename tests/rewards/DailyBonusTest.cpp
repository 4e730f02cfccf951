/*
 * Plays the daily bonus ladder through launches, menu showings and claims, with time moved by
 * hand. A launch creates the daily clock object, a menu showing builds the ladder that reads it,
 * and about a second of play later the ladder decides whether to offer an entry. What carries over
 * from one launch to the next is the preference store, so tests either claim for real or write the
 * stored number, moment and flag directly before launching. Days are calendar days in the fake
 * zone's local time, not spans of 24 hours.
 */
#include <vector>

#include "BonusFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/services/StoredMoment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "progress/TimeManagement.h"
#include "rewards/DailyBonus.h"

using namespace engine;
using Kestrel::BonusType;
using Kestrel::Constants;
using Kestrel::DailyBonus;
using Kestrel::TimeManagement;

namespace {

struct DailyBonusTest : BonusFixture {
    GameObject* launch = nullptr;  // the daily clock, kept for one launch
    GameObject* menu = nullptr;
    // This and the pointers below do not own their objects. ShowMenu destroys the old menu and
    // sets them again, so a copy taken before the call must not be used after it.
    DailyBonus* bonus = nullptr;
    GameObject* panel = nullptr;
    GameObject* cross = nullptr;
    GameObject* rewardDialog = nullptr;
    GameObject* truckDialog = nullptr;
    Text* remaining = nullptr;
    Text* reward = nullptr;

    // Three coin entries, then truck 4 (worth 5000 when owned).
    void StartLaunch() {
        // A second launch in one test has to drop the old clock object and clear the static
        // instance before it creates the new component, or state from the earlier launch would
        // remain.
        if (launch) {
            engine.DestroyImmediate(*launch);
            TimeManagement::instance.Reset();
        }
        launch = &GameObject::Create("TimeManagement");
        launch->AddComponent<TimeManagement>();
    }
    // One showing of the main menu with the ladder on it.
    void ShowMenu() {
        if (menu) engine.DestroyImmediate(*menu);
        menu = &GameObject::Create("Menu");
        menu->AddComponent<RectTransform>();
        menu->AddComponent<Canvas>();
        panel = &menu->CreateChild("Panel");
        panel->AddComponent<RectTransform>();
        // The panel starts hidden, so finding it active later proves that the ladder opened it.
        panel->SetActive(false);
        // The component sits beside the panel, not inside it, so hiding the panel does not
        // deactivate the object that has to open it.
        GameObject& holder = menu->CreateChild("Bonus");
        auto& b = holder.AddComponent<DailyBonus>();
        bonus = &b;
        b.dailyBonusUIObject = panel;
        cross = &panel->CreateChild("Cross");
        cross->SetActive(false);
        b.crossButton = cross;
        remaining = &panel->CreateChild("Days").AddComponent<Text>();
        b.remainingDaysText = {remaining};
        truckDialog = &menu->CreateChild("TruckDialog");
        truckDialog->SetActive(false);
        b.unlockedDialog = {truckDialog};
        rewardDialog = &menu->CreateChild("RewardDialog");
        rewardDialog->SetActive(false);
        b.RewardDialog = rewardDialog;
        b.RewardImage = &rewardDialog->AddComponent<Image>();
        b.rewardText = reward = &rewardDialog->CreateChild("Text").AddComponent<Text>();
        const std::vector<std::pair<BonusType, int>> ladder = {
            {BonusType::Coins, 500}, {BonusType::Coins, 750}, {BonusType::Coins, 1000}, {BonusType::Truck, 4}};
        for (std::size_t i = 0; i < ladder.size(); ++i) {
            GameObject& go = panel->CreateChild("Entry" + std::to_string(i));
            go.AddComponent<RectTransform>();
            go.AddComponent<Image>().color({0.2f * static_cast<float>(i), 0.5f, 0.5f, 1.f});
            DailyBonus::Bonus entry;
            entry.bonusType = ladder[i].first;
            entry.integer = ladder[i].second;
            // `coinValue` is what an already owned truck pays. Coin entries keep their amount in
            // `integer` and leave this at 0.
            entry.coinValue = ladder[i].first == BonusType::Truck ? 5000 : 0;
            entry.bonusButton = &go.AddComponent<Button>();
            b.dailyBonuses.push_back(entry);
        }
        // A frame of zero length lets the new components run without using up any of the delay
        // before the offer.
        engine.Tick(0.f);
    }
    // 1.1 seconds is 66 frames, just past the one-second delay. The wall clock moves by the same
    // amount, so stored moments end up slightly older than the present.
    void Launch() {
        StartLaunch();
        ShowMenu();
        Play(1.1f);
    }
    std::vector<bool> Claimable() const {
        std::vector<bool> out;
        for (auto& e : bonus->dailyBonuses) out.push_back(e.bonusButton->interactable());
        return out;
    }
    // The panel, the offered flag, the current index and the button must agree, since a
    // half-updated ladder could satisfy one of them alone. `entry` must be a valid index into the
    // ladder.
    bool Offered(int entry) const {
        return panel->activeSelf() && bonus->offered() && bonus->currentBonus == entry &&
               Claimable()[static_cast<std::size_t>(entry)];
    }
    void Claim(int entry) {
        bonus->GiveBonus(entry);
        Play(1.1f);
    }
    int Coins() { return Constant::GetCoins(); }
};

TEST_F(DailyBonusTest, AFreshInstallOffersEntryZeroOneSecondAfterTheMenuShows) {
    StartLaunch();
    ShowMenu();
    // 54 frames end before the one-second mark and the 12 that follow go past it, so the two
    // checks enclose the delay.
    Play(0.9f);
    EXPECT_FALSE(panel->activeSelf());
    Play(0.2f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Claimable(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(cross->activeSelf()) << "the timer view runs first";
    EXPECT_EQ(remaining->text(), "3");
    Play(0.5f);
    EXPECT_GT(bonus->dailyBonuses[0].bonusButton->transform().localScale().x, 1.01f) << "the offered entry pulses";
}

TEST_F(DailyBonusTest, AClaimPaysOnceAndShowsTheTimerView) {
    Launch();
    Claim(0);
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(reward->text(), "Congratulations you are rewarded with 500 coins");
    EXPECT_TRUE(rewardDialog->activeSelf());
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 1);
    EXPECT_EQ(Claimable(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(remaining->text(), "3");
    // The capture starts after the valid claim, so the count of 2 belongs to the two refused
    // calls: entry 0, already claimed, and entry 1, not yet due.
    LogCapture log;
    bonus->GiveBonus(0);
    bonus->GiveBonus(1);
    EXPECT_EQ(Coins(), 5000) << "an entry that is not on offer pays nothing";
    EXPECT_EQ(log.Count("is not on offer", LogLevel::Warning), 2);
}

// Elapsed days after a claim at 2027-03-20 09:00 UTC, and what the next launch offers.
TEST_F(DailyBonusTest, TheNextEntryComesOnTheNextCalendarDayAndAMissedDayStartsAgain) {
    // Claimed at 10:00 local time on 20 March.
    struct Case {
        // TimeSpan takes days, hours, minutes and seconds, so the second number is hours and may
        // exceed 23.
        TimeSpan later;
        bool offered;
        int entry;
    } cases[] = {
        {TimeSpan(0, 13, 0, 0), false, 0},  // 23:00 the same day
        {TimeSpan(0, 14, 0, 0), true, 1},   // just after midnight
        {TimeSpan(0, 37, 0, 0), true, 1},   // 23:00 the next day
        {TimeSpan(0, 38, 0, 0), true, 0},   // the day after that: a missed day starts the ladder again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later.ToString());
        // The stored claim has to go before the clock is turned back. Otherwise the claim from the
        // previous case would lie in the future at the next launch.
        prefs().DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
        prefs().DeleteKey(Constants::DAILY_BONUS_NUMBER);
        prefs().DeleteKey(Constants::DAILY_BONUS_DONT_SHOW_AGAIN);
        // The difference is negative after a case that moved the clock on, which brings each case
        // back to 09:00 UTC, 10:00 local time.
        Advance(At(2027, 3, 20, 9) - clock->UtcNow());
        Launch();
        Claim(0);
        Advance(c.later);
        Launch();
        Play(1.1f);  // a reset decides again, a second later
        EXPECT_EQ(Offered(c.entry), c.offered);
        if (!c.offered) {
            EXPECT_FALSE(panel->activeSelf());
        }
    }
}

// In spring the claim at 11:00 UTC is noon local time, and 23 hours later it is 10:00 UTC, noon
// again with the two-hour offset. In autumn 10:00 UTC plus 25 hours is 11:00 UTC, again noon to
// noon. Dividing the elapsed time by 24 hours would count the spring case as no day at all.
TEST_F(DailyBonusTest, NoonToNoonIsOneDayAcrossEitherClockChange) {
    // Spring forward (noon to noon is 23 real hours), then fall back (25 real hours), each a
    // zone one hour apart either side of the change at 01:00 UTC.
    struct Case {
        const char* name;
        DateTime claimUtc, change;
        int before, after;
        TimeSpan later;
    } cases[] = {
        {"spring forward", At(2027, 3, 27, 11), At(2027, 3, 28, 1), 60, 120, TimeSpan(0, 23, 0, 0)},
        {"fall back", At(2027, 10, 30, 10), At(2027, 10, 31, 1), 120, 60, TimeSpan(0, 25, 0, 0)},
    };
    ZoneClock* const fixtureClock = clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto own = std::make_unique<ZoneClock>(c.claimUtc, c.change, c.before, c.after);
        // `clock` must point at the zone of this case, because Advance and Play move whatever it
        // points at. The pointer is taken before the move below gives ownership to the scope.
        clock = own.get();
        WallClock::Scope zone(std::move(own));
        prefs().DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
        Constants::SetDailyBonusNumber(0);
        Launch();
        Claim(0);
        Advance(c.later);
        Launch();
        EXPECT_TRUE(Offered(1));
        // Points back at the fixture's clock before the scope ends with this iteration and takes
        // its own clock with it.
        clock = fixtureClock;
    }
}

TEST_F(DailyBonusTest, AClaimFoundInTheFutureIsReAnchoredToNow) {
    Launch();
    Claim(0);
    Advance(-TimeSpan(3, 0, 0, 0));  // the device clock goes back three days
    LogCapture log;
    Launch();
    EXPECT_EQ(log.Count("lies in the future", LogLevel::Warning), 1);
    const auto anchored = Kestrel::MomentStore::ReadUtc(Constants::DAILY_BONUS_LAST_TIME);
    ASSERT_TRUE(anchored);
    EXPECT_LE(*anchored, clock->UtcNow());
    // The moment was anchored during the launch, which plays 1.1 seconds, so it may lag the clock
    // by up to that much; two seconds leaves some room.
    EXPECT_GT(*anchored, clock->UtcNow() - TimeSpan(0, 0, 0, 2));
    EXPECT_EQ(remaining->text(), "3") << "the timer view shows";
    // The entry number stayed at 1 through the re-anchoring, so 25 hours later entry 1 is due and
    // the ladder does not start again.
    Advance(TimeSpan(1, 1, 0, 0));
    Launch();
    EXPECT_TRUE(Offered(1)) << "a day after the re-anchored moment";
}

TEST_F(DailyBonusTest, AStoredEntryOutsideTheLadderStartsItAgain) {
    // Valid indexes are 0 to 3, so 4 is the first one past the end.
    for (int stored : {-1, 4, 99}) {
        Constants::SetDailyBonusNumber(stored);
        // 26 hours back from 10:00 local time is 08:00 the day before, exactly one calendar day.
        // No day was missed, so only the bad number can send the ladder back to entry 0.
        Kestrel::MomentStore::WriteUtc(Constants::DAILY_BONUS_LAST_TIME, clock->UtcNow() - TimeSpan(1, 2, 0, 0));
        LogCapture log;
        Launch();
        EXPECT_TRUE(Offered(0)) << stored;
        EXPECT_EQ(log.Count("outside the ladder", LogLevel::Warning), 1);
    }
}

TEST_F(DailyBonusTest, ATruckEntryUnlocksTheTruckOrPaysItsCoinsWhenOwned) {
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        // A stored 1 means the truck is owned. The claim must leave 1 in both cases; only the
        // payment and the dialog differ.
        prefs().SetInt(Constant::CarLockKey(4), owned ? 1 : 0);
        prefs().SetInt("Coins", 100);
        Constants::SetDailyBonusNumber(3);
        Kestrel::MomentStore::WriteUtc(Constants::DAILY_BONUS_LAST_TIME, clock->UtcNow() - TimeSpan(1, 2, 0, 0));
        // The first pass leaves the flag at 0 after its claim, so it is set back for the second.
        Constants::SetDailyBonusDontShowAgain(1);
        Launch();
        ASSERT_TRUE(Offered(3));
        Claim(3);
        EXPECT_EQ(prefs().GetInt(Constant::CarLockKey(4), 0), 1);
        // An owned truck turns into coins, 100 + 5000 = 5100, while a new truck leaves the balance
        // at 100.
        EXPECT_EQ(Coins(), owned ? 5100 : 100);
        EXPECT_EQ(truckDialog->activeSelf(), !owned);
        EXPECT_EQ(reward->text(), owned ? "You already own this truck, so you are rewarded with 5000 coins"
                                        : "Congratulations you are rewarded with new truck");
    }
}

TEST_F(DailyBonusTest, AfterTheLastEntryTheLadderStartsAgainADayLaterNeverTheSameDay) {
    Constants::SetDailyBonusNumber(3);
    Kestrel::MomentStore::WriteUtc(Constants::DAILY_BONUS_LAST_TIME, clock->UtcNow() - TimeSpan(1, 2, 0, 0));
    Launch();
    Claim(3);
    // Claiming index 3, the last, wraps the number to 0. The moment must stay stored, since it
    // alone holds back entry 0 for the rest of the day.
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 0);
    EXPECT_TRUE(prefs().HasKey(Constants::DAILY_BONUS_LAST_TIME));
    // Another clock re-arms the show flag the same day: still no second claim.
    Constants::SetDailyBonusDontShowAgain(1);
    // Two hours on it is about noon of the same local day; a further 24 hours reaches noon of the
    // next, when entry 0 is due.
    Advance(TimeSpan(0, 2, 0, 0));
    Launch();
    EXPECT_FALSE(panel->activeSelf());
    Advance(TimeSpan(1, 0, 0, 0));
    Launch();
    EXPECT_TRUE(Offered(0));
}

TEST_F(DailyBonusTest, ElapsedDaysAreMeasuredAtEveryMenuShowingNotOncePerLaunch) {
    Launch();
    Claim(0);
    Advance(TimeSpan(0, 30, 0, 0));
    // Only the menu is rebuilt and the daily clock object stays. 30 hours after 10:00 is 16:00 the
    // next day, so a day count kept from the launch would still be 0 and offer nothing.
    ShowMenu();  // the same launch, the menu loaded again
    Play(1.1f);
    EXPECT_TRUE(Offered(1));
}

TEST_F(DailyBonusTest, AStoredMomentThatDoesNotParseCountsFromNow) {
    prefs().SetString(Constants::DAILY_BONUS_LAST_TIME, "yesterday");
    // The 0 marks a claim as made. With its moment unreadable, the wait is counted from this
    // launch, so nothing is offered now.
    Constants::SetDailyBonusDontShowAgain(0);
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("is unreadable")) << log.Dump();
    EXPECT_FALSE(panel->activeSelf());
    Advance(TimeSpan(1, 1, 0, 0));
    Launch();
    // No entry number was stored, so it reads 0 and the first entry is offered once the next day
    // comes.
    EXPECT_TRUE(Offered(0));
}

}  // namespace
