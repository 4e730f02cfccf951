/*
 * Brings runs to a win or a loss and follows what comes after: stars, coins, unlocked levels, the
 * result read-out, prompts, spare trucks and rewarded videos. Tests mostly open a level, close the
 * objective dialog, report an outcome to the HUD and advance time with Run until delayed dialogs
 * and payments have landed. The preference store carries progress from one Open to the next within
 * a test, so expected balances build up from a fresh 4500 coins. A video is made available with
 * Ads before it is asked for, and WatchVideo then delivers its reward.
 */
#include <gtest/gtest.h>

#include "RunScreen.h"
#include "combat/HealthScript.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/GoogleAdMobController.h"
#include "services/RewardedVideoButton.h"

using namespace engine;
using run_screen::Fixture;
using run_screen::Layout;

namespace {

// Plays a run of `seconds` of game time from the closed objective dialog to a reported win.
GamePlayHud& WinAfter(Fixture& f, int mode, int level, float seconds) {
    Layout layout;
    layout.mode = mode;
    GamePlayHud& hud = f.Open(layout, level);
    hud.CloseObjectiveDialog();
    f.Run(seconds, 0.1f);
    hud.ShowLevelCompleteAfterPickup();
    return hud;
}

TEST_F(Fixture, StarsFollowTheRunTimeAndKeepTheBest) {
    // Stars depend on mode and seconds. In modes 1 to 3 the sampled limits are 90 s and 180 s,
    // both exclusive: 89.9 gives 3, 90 gives 2, 180 gives 1. Modes 0 and 5 still give 3 after 500
    // s, and mode 4 gives none.
    EXPECT_EQ(GamePlayHud::StarsFor(3, 89.9f), 3);
    EXPECT_EQ(GamePlayHud::StarsFor(3, 90.f), 2);
    EXPECT_EQ(GamePlayHud::StarsFor(1, 179.9f), 2);
    EXPECT_EQ(GamePlayHud::StarsFor(2, 180.f), 1);
    EXPECT_EQ(GamePlayHud::StarsFor(0, 500.f), 3);
    EXPECT_EQ(GamePlayHud::StarsFor(5, 500.f), 3);
    EXPECT_EQ(GamePlayHud::StarsFor(4, 10.f), 0);

    WinAfter(*this, 3, 1, 100.f);
    // Star keys count modes from 1, so mode 3, level 1 is stored under STARS_4_1.
    EXPECT_EQ(store().GetInt("STARS_4_1", 0), 2);
    EXPECT_TRUE(Saw("User_Completed_LevelNo_1StuntRaceMode"));
    WinAfter(*this, 3, 1, 200.f);
    EXPECT_EQ(store().GetInt("STARS_4_1", 0), 2) << "a slower run keeps the better stars";
    WinAfter(*this, 3, 1, 10.f);
    EXPECT_EQ(store().GetInt("STARS_4_1", 0), 3);
}

TEST_F(Fixture, AWinOpensTheNextLevelOnlyFromTheHighestOpenOneAndNeverLowersIt) {
    WinAfter(*this, 0, 1, 5.f);
    EXPECT_EQ(store().GetInt("Level", 0), 2);
    EXPECT_EQ(store().GetInt("Coins", 0), 5500) << "a fresh balance of 4500 plus 1000";
    // With level 7 already open, winning level 3 must not write 4 over it.
    store().SetInt("Level", 7);
    WinAfter(*this, 0, 3, 5.f);
    EXPECT_EQ(store().GetInt("Level", 0), 7) << "replaying an older level opens nothing and loses nothing";
    // Modes 1 to 5 raise their own counters; the mud race stores no stars and sends no event.
    events->Clear();
    WinAfter(*this, 4, 1, 5.f);
    EXPECT_EQ(store().GetInt("mudraceUnlockedLevels", 0), 2);
    EXPECT_FALSE(store().HasKey("STARS_5_1"));
    EXPECT_TRUE(events->events().empty());
}

TEST_F(Fixture, TheRunHasOneOutcome) {
    GamePlayHud& hud = WinAfter(*this, 0, 1, 5.f);
    LogCapture log;
    // Both reports come after the win is settled and are logged as ignored. The 10 s that follow
    // give a delayed payment or dialog time to show up.
    hud.ShowLevelCompleteDialog();
    hud.ShowFailedDialog();
    Run(10.f);
    EXPECT_EQ(store().GetInt("Coins", 0), 5500) << "a second win pays nothing";
    EXPECT_FALSE(Active(hud.LevelFail));
    EXPECT_TRUE(Active(hud.LevelComplete));
    EXPECT_EQ(log.Count("ignored"), 2);
}

TEST_F(Fixture, TheResultReadOutTypesTheAmountAfterItsPauses) {
    GamePlayHud& hud = WinAfter(*this, 0, 1, 5.f);
    EXPECT_EQ(hud.totalCash->text(), "0");
    Run(7.f);  // 4.5 + 1 (real) + 0.5 + 1 (game)
    // The opening "0" has been cleared by now. The digits of 5500 are then typed one at a time, so
    // "5" and "55" below are partial text, not amounts.
    EXPECT_EQ(hud.totalCash->text(), "");
    Run(0.1f);
    EXPECT_EQ(hud.totalCash->text(), "5");
    Run(0.16f);
    EXPECT_EQ(hud.totalCash->text(), "55");
    Run(0.32f);
    EXPECT_EQ(hud.totalCash->text(), "5500");
}

TEST_F(Fixture, ARaceReadOutShowsItsTimeAsHoursMinutesSeconds) {
    GamePlayHud& hud = WinAfter(*this, 2, 1, 95.f);
    // These 6 s let the read-out reach its time line and are not counted in it: the 95 s of play
    // read as 1 minute 35 seconds.
    Run(6.f);
    EXPECT_EQ(hud.LevelEnemies->text(), "00:01:35");
}

TEST_F(Fixture, TheDoubleRewardPaysOnceAndOnlyForItsOwnVideo) {
    GamePlayHud& hud = WinAfter(*this, 0, 1, 5.f);
    Ads().ShowRewardedAd();
    WatchVideo();
    EXPECT_EQ(store().GetInt("Coins", 0), 5500) << "nobody asked for that video";
    hud.WatchVideoPressed();
    WatchVideo();
    // These completions, for requests 0 to 3, arrive after the HUD's own video has paid its 1000.
    // None may pay again, so 5500 becomes 6500 once.
    for (int request = 0; request <= 3; ++request) GoogleAdMobController::onRewardComplete.Raise(request);
    EXPECT_EQ(store().GetInt("Coins", 0), 6500);
    EXPECT_FALSE(hud.WatchVideoButton->interactable());
    Run(15.f);
    EXPECT_EQ(hud.totalCash->text(), "6500") << "the balance after the double reward, not the one before";
}

// One prompt at a time over the result: the result is read first, then the level-up note,
// then the rating question; the back key closes the one on top only.
TEST_F(Fixture, ThePromptsOverTheResultComeOneAtATimeAfterTheResultIsRead) {
    store().SetInt("Level", 2);
    GamePlayHud& hud = WinAfter(*this, 0, 2, 5.f);
    Run(1.f);
    EXPECT_TRUE(Active(hud.LevelComplete));
    EXPECT_FALSE(Active(hud.LevelupDialog));
    EXPECT_FALSE(Active(hud.rateUs));
    Run(15.f);
    EXPECT_EQ(hud.totalCash->text(), "5500");
    EXPECT_TRUE(Active(hud.LevelupDialog));
    EXPECT_FALSE(Active(hud.rateUs));
    PressKey(Key::Escape);
    EXPECT_FALSE(Active(hud.LevelupDialog));
    EXPECT_TRUE(Active(hud.rateUs));
    PressKey(Key::Escape);
    EXPECT_FALSE(Active(hud.rateUs));
    EXPECT_EQ(store().GetInt("RateUs", 0), 1);
    EXPECT_TRUE(Active(hud.LevelComplete)) << "the result stays";
}

TEST_F(Fixture, TheTryVideoLendsALockedTruckForOneStartOrNothingWhenAllAreOwned) {
    for (const bool allOwned : {false, true}) {
        // A stored 1 marks a truck as owned, so the first pass leaves trucks 1 to 14 locked and
        // the second has none to lend.
        for (int i = 1; i < 15; ++i) store().SetInt(Constant::CarLockKey(i), allOwned ? 1 : 0);
        Layout layout;
        layout.trucks = 15;
        GamePlayHud& hud = Open(layout);
        Ads();
        hud.TryFreeTruck();
        WatchVideo();
        engine.Tick(0.02f);
        const std::string name = LevelLoader::Player()->name();
        if (allOwned) {
            EXPECT_EQ(name, "Truck0");
            EXPECT_EQ(store().GetInt("TrialLevel", -1), 0);
        } else {
            EXPECT_NE(name, "Truck0");
            EXPECT_EQ(store().GetInt("TrialLevel", -1), 1);
            EXPECT_EQ(store().GetInt("TryFreeTruck", -1), 0) << "consumed by the respawn";
        }
        EXPECT_FALSE(hud.TryFreeTruckButton->interactable());
    }
}

TEST_F(Fixture, TheDeadlyModeHasTwoSpareTrucksThenFails) {
    Layout layout;
    layout.mode = 1;
    GamePlayHud& hud = Open(layout);
    hud.CloseObjectiveDialog();
    const char* spares[] = {"1 SPARE TRUCK LEFT", "0 SPARE TRUCKS LEFT"};
    EXPECT_EQ(hud.spareTrucksText->text(), "2 SPARE TRUCKS LEFT");
    for (int loss = 0; loss < 2; ++loss) {
        // The handle turns false when its truck is destroyed, which tells a fresh truck from the
        // old one: still the same after 1.9 s, gone by 2.1 s.
        Handle<GameObject> before = LevelLoader::Current()->PlayerCar;
        hud.ShowFailedDialog();
        EXPECT_EQ(hud.spareTrucksText->text(), spares[loss]);
        Run(1.9f);
        EXPECT_TRUE(before == LevelLoader::Current()->PlayerCar) << "loss " << loss;
        Run(0.2f);
        EXPECT_FALSE(before) << "a fresh truck after 2 s, loss " << loss;
        EXPECT_FALSE(Active(hud.LevelFail));
    }
    hud.ShowFailedDialog();
    Run(2.1f);
    EXPECT_TRUE(Active(hud.LevelFail));
    EXPECT_EQ(hud.failReasonText->text(), "Your truck is wrecked and no spare trucks are left.");
    EXPECT_TRUE(Saw("User_Failed_LevelNo_1WhirlPoolMode"));
}

TEST_F(Fixture, ARevivedTruckCanFailAgain) {
    GamePlayHud& hud = Open(Layout{});
    hud.CloseObjectiveDialog();
    LevelLoader::Player()->AddComponent<HealthScript>();
    hud.ShowFailedDialog();
    Run(4.f);
    ASSERT_TRUE(Active(hud.LevelFail));
    Ads();
    hud.ReviveVideoPressed();
    WatchVideo();
    // The reward takes the outcome back to None at once, while the dialog is given 1.1 s to close.
    // A run keeps its first outcome, so without this reset the next failure would be ignored.
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::None);
    Run(1.1f);
    EXPECT_FALSE(Active(hud.LevelFail));
    hud.ShowFailedDialog();
    Run(2.1f);
    EXPECT_TRUE(Active(hud.LevelFail));
}

// REVIVE never does nothing silently: with no video to offer it says so and cannot be
// pressed; a card closed with the back key revives nothing, and the next video watched does.
TEST_F(Fixture, ReviveSaysWhenNoVideoCanBeOfferedAndPaysOnlyAWatchedOne) {
    GamePlayHud& hud = Open(Layout{});
    hud.CloseObjectiveDialog();
    LevelLoader::Player()->AddComponent<HealthScript>();
    hud.ShowFailedDialog();
    Run(4.f);
    ASSERT_TRUE(Active(hud.LevelFail));
    // The revive button is found through its RewardedVideoButton on the fail panel. No Ads call
    // has been made yet, so the first press must open nothing.
    Button& revive = *hud.LevelFail->GetComponentInChildren<RewardedVideoButton>()->gameObject().GetComponent<Button>();
    const Text& label = *revive.gameObject().GetComponentInChildren<Text>();
    EXPECT_EQ(label.text(), "NO VIDEO: NO REVIVE NOW");
    revive.Press();
    EXPECT_FALSE(AdsSdk::Current().showing());

    Ads();
    // The tick gives the button a frame to notice the video before its label is read.
    engine.Tick(0.02f);
    EXPECT_EQ(label.text(), "WATCH A VIDEO: REVIVE");
    revive.Press();
    ASSERT_TRUE(AdsSdk::Current().showing());
    engine.Tick(0.02f);
    // The back key reaches the card on top and not the dialog beneath. Closing it early earns no
    // reward, so the loss stands.
    PressKey(Key::Escape);
    EXPECT_FALSE(AdsSdk::Current().showing());
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::Lost) << "closed before its reward";
    EXPECT_TRUE(Active(hud.LevelFail)) << "the back key closed the card only";

    Ads();
    engine.Tick(0.02f);
    revive.Press();
    WatchVideo();
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::None);
}

TEST_F(Fixture, HitsPayFiftyEach) {
    GamePlayHud& hud = Open(Layout{});
    // The first hit raises the pop-up and its 50 are paid later; the second finds the pop-up up
    // and pays at once. So 4500 becomes 4550 within 0.3 s and 4600 once the first hit is paid too.
    hud.Extra_Points();
    hud.Extra_Points();
    EXPECT_TRUE(Active(hud.extraPoints));
    Run(0.3f);
    EXPECT_EQ(store().GetInt("Coins", 0), 4550) << "the second hit found the pop-up up and paid at once";
    Run(1.5f);
    EXPECT_EQ(store().GetInt("Coins", 0), 4600);
    EXPECT_EQ(hud.hits_Nmbr, 2);
    EXPECT_FALSE(Active(hud.extraPoints));
}

TEST_F(Fixture, ARevivedTruckWreckedAgainLosesAndCannotWinAfterwards) {
    GamePlayHud& hud = Open(Layout{}, 1, Constant::GameplayScreen);
    StartDriving(hud);
    LevelLoader::Player()->AddComponent<HealthScript>();
    // The player is looked up on each call, so the lambda wrecks whichever truck is current.
    auto wreck = [] { LevelLoader::Player()->GetComponent<HealthScript>()->Damage(1000.f, false); };
    wreck();
    Run(4.f);
    ASSERT_TRUE(Active(hud.LevelFail));
    Ads();
    hud.ReviveVideoPressed();
    WatchVideo();
    Run(1.1f);
    ASSERT_FALSE(Active(hud.LevelFail));
    ASSERT_EQ(hud.outcome(), GamePlayHud::Outcome::None);

    wreck();
    Run(4.f);
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::Lost);
    EXPECT_TRUE(Active(hud.LevelFail));
    // The opponents wrecked after that: the loss stands.
    hud.ShowLevelCompleteDialog();
    Run(6.f);
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::Lost);
    EXPECT_FALSE(Active(hud.LevelComplete));
}

TEST_F(Fixture, TheTryCardAlwaysLendsTheLockedTruckAndIsNotOfferedWhenNoneIsLocked) {
    Layout layout;
    layout.trucks = 15;
    // Truck 7 is the one locked truck among 1 to 14, so the loan has a single right answer
    // whatever the seed. Trying twenty seeds keeps a lucky draw from passing.
    for (int i = 1; i < 15; ++i) store().SetInt(Constant::CarLockKey(i), i == 7 ? 0 : 1);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        Ads();
        GamePlayHud& hud = Open(layout);
        ASSERT_TRUE(Active(hud.TryFreeTruckCard)) << seed;
        Ads();
        engine.Tick(0.02f);
        hud.TryFreeTruckButton->Press();
        WatchVideo();
        engine.Tick(0.02f);
        EXPECT_EQ(LevelLoader::Player()->name(), "Truck7") << "seed " << seed;
    }
    store().SetInt(Constant::CarLockKey(7), 1);
    GamePlayHud& hud = Open(layout);
    EXPECT_FALSE(Active(hud.TryFreeTruckCard));
}

}  // namespace
