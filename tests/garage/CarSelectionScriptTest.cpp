/*
 * Drives the garage screen through its own methods and checks what is visible, what is stored and
 * what the balance becomes. The fixture builds four trucks on an in-memory preference store, with
 * truck 0 owned and the last one at a negative price. A test opens the garage, steps to a truck
 * and then buys, borrows, paints or starts with it. Timers move on by running the engine for a
 * number of frames.
 */
#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "garage/ColorPicker.h"
#include "platform/core/LogCapture.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

// Members are built from top to bottom and destroyed in reverse, so the store is in place before
// the scene and outlives it. The two references must stay below the members they read.
struct CarSelectionScriptTest : ::testing::Test {
    PrefStore::Scope store{PrefStore::OpenInMemory()};
    // Truck numbers are the indexes of this list: truck 1 costs 3000, truck 2 costs 4500 and truck
    // 3 has the price that must be refused.
    GarageScene scene{{0, 3000, 4500, -5}};
    CarSelectionScript& garage = *scene.garage;
    PrefStore& prefs = PrefStore::Instance();

    CarSelectionScriptTest() {
        prefs.SetInt("CarLock0", 1);
        // The chosen mode and level are static, so they are cleared on both sides of a test; a
        // leftover level would let a start through that should be refused.
        Constant::ResetRunState();
    }
    ~CarSelectionScriptTest() override { Constant::ResetRunState(); }
    void ChooseLevel() {
        Constant::modeID = 2;
        Constant::Selected_Level = 3;
    }
    // Steps one truck at a time, and only to the right. The index must belong to an existing
    // truck: moveRight() stays on the last one, so a larger index would loop for ever.
    void ShowTruck(int index) {
        while (garage.Body_no < index) garage.moveRight();
    }
    // The facade with a loaded rewarded video, so asking for one shows it.
    GoogleAdMobController& Ads() {
        auto& ads = GameObject::Create("Ads").AddComponent<GoogleAdMobController>();
        scene.engine.Tick(0.f);
        ads.RequestAndLoadRewardedAd();
        AdsSdk::Current().CompleteLoads();
        return ads;
    }
    // The reward comes while the video is still showing and the closing follows, with a
    // zero-length frame after each so that they are handled one by one.
    void EarnReward() {
        AdsSdk::Current().EarnReward();
        scene.engine.Tick(0.f);
        AdsSdk::Current().CloseShowing();
        scene.engine.Tick(0.f);
    }
};

TEST_F(CarSelectionScriptTest, EveryOpeningShowsTruckZeroAndOnlyPossibleSteps) {
    scene.Open();
    garage.moveRight();
    scene.Close();
    scene.Open();
    EXPECT_EQ(garage.Body_no, 0);
    EXPECT_FALSE(scene.Shown(garage.left_button));
    EXPECT_TRUE(scene.Shown(garage.rightbutton));
    EXPECT_TRUE(scene.container->children()[0]->activeSelf());
    EXPECT_FALSE(scene.container->children()[1]->activeSelf());
    ShowTruck(3);
    garage.moveRight();
    EXPECT_EQ(garage.Body_no, 3);
    EXPECT_FALSE(scene.Shown(garage.rightbutton));
    EXPECT_TRUE(scene.Shown(garage.left_button));
    EXPECT_EQ(scene.BalanceText(), "4500");
}

// The labels show the fractions times 120, 220 and 350, so 0.5 gives 60, 110 and 175. Truck 3
// comes to 39.6, 72.6 and 211.75, which tells rounding (40, 73, 212) from cutting off (39, 72,
// 211).
TEST_F(CarSelectionScriptTest, StatisticsShowTheTrucksValuesScaled) {
    garage.vehicleStat[1] = {1.f, 1.f, 1.f};
    garage.vehicleStat[2] = {0.5f, 0.5f, 0.5f};
    garage.vehicleStat[3] = {0.33f, 0.33f, 0.605f};
    scene.Open();
    garage.moveRight();
    EXPECT_EQ(garage.accText->text(), "120");
    EXPECT_EQ(garage.healthText->text(), "220");
    EXPECT_EQ(garage.speedText->text(), "350");
    EXPECT_FLOAT_EQ(garage.acclFiller->fillAmount(), 1.f);
    garage.moveRight();
    EXPECT_EQ(garage.accText->text(), "60");
    EXPECT_EQ(garage.healthText->text(), "110");
    EXPECT_EQ(garage.speedText->text(), "175");
    garage.moveRight();
    EXPECT_EQ(garage.accText->text(), "40") << "rounded as a player reads it";
    EXPECT_EQ(garage.healthText->text(), "73");
    EXPECT_EQ(garage.speedText->text(), "212");
}

TEST_F(CarSelectionScriptTest, ALockedTruckShowsItsPriceAndOnlyTheLockedControls) {
    scene.Open();
    prefs.SetInt(Constant::SelectedCar, 0);
    garage.moveRight();
    EXPECT_EQ(scene.PriceText(), "3000");
    for (auto* o : {&garage.unlockdialog, &garage.UnlockThisCarButton, &garage.lockObject, &garage.tryThisTruckButton,
                    &garage.Prices})
        EXPECT_TRUE(scene.Shown(*o));
    EXPECT_FALSE(scene.Shown(garage.goButton));
    EXPECT_FALSE(scene.Shown(garage.CustomizeButton));
    EXPECT_EQ(prefs.GetInt(Constant::SelectedCar, -1), 0) << "showing a locked truck keeps the selection";
}

TEST_F(CarSelectionScriptTest, BuyingAtExactlyThePriceLeavesNothingAndSwitchesTheControls) {
    prefs.SetInt("Coins", 3000);
    scene.Open();
    garage.moveRight();
    garage.UnlockThisTruck();
    EXPECT_EQ(prefs.GetInt("CarLock1", 0), 1);
    EXPECT_EQ(Constant::GetCoins(), 0);
    EXPECT_EQ(scene.BalanceText(), "0");
    EXPECT_TRUE(scene.Shown(garage.goButton));
    EXPECT_TRUE(scene.Shown(garage.CustomizeButton));
    EXPECT_FALSE(scene.Shown(garage.UnlockThisCarButton));
    EXPECT_TRUE(scene.Shown(garage.partyPoppers));
    scene.engine.Run(190, 1.f / 60.f);
    EXPECT_FALSE(scene.Shown(garage.partyPoppers));
}

TEST_F(CarSelectionScriptTest, WithoutEnoughCoinsNothingIsStoredAndTheMessageShowsThreeSeconds) {
    prefs.SetInt("Coins", 2999);
    scene.Open();
    garage.moveRight();
    garage.UnlockThisTruck();
    EXPECT_FALSE(prefs.HasKey("CarLock1"));
    EXPECT_EQ(Constant::GetCoins(), 2999);
    EXPECT_TRUE(scene.Shown(garage.enough_coinsDialog));
    // 170 frames are about 2.83 s and the next 20 bring the total to about 3.17 s, so the two
    // checks enclose the three seconds.
    scene.engine.Run(170, 1.f / 60.f);
    EXPECT_TRUE(scene.Shown(garage.enough_coinsDialog));
    scene.engine.Run(20, 1.f / 60.f);
    EXPECT_FALSE(scene.Shown(garage.enough_coinsDialog));
}

TEST_F(CarSelectionScriptTest, BuyingAnOwnedTruckOrAtANegativePriceDoesNothing) {
    scene.Open();
    LogCapture log;
    garage.UnlockThisTruck();  // truck 0, owned
    ShowTruck(3);              // priced -5
    // Taking -5 from 4500 would leave 4505, so an accepted purchase would show in the balance as
    // well as in the lock.
    garage.UnlockThisTruck();
    EXPECT_EQ(Constant::GetCoins(), 4500);
    EXPECT_FALSE(prefs.HasKey("CarLock3"));
    EXPECT_EQ(log.Count("already owned", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("negative price", LogLevel::Warning), 1);
}

TEST_F(CarSelectionScriptTest, AnEarnCoinsVideoPaysFiveHundredOnceAndOnlyWhenAsked) {
    auto& ads = Ads();
    scene.Open();
    ads.ShowRewardedAd();  // someone else's video
    EarnReward();
    EXPECT_EQ(Constant::GetCoins(), 4500);
    AdsSdk::Current().CompleteLoads();
    garage.ShowRewardedVideoToEarnCoins();
    EarnReward();
    EXPECT_EQ(Constant::GetCoins(), 5000);
    EXPECT_EQ(scene.BalanceText(), "5000");
    // Raises the shared event by hand after the video has paid. The garage's request must be used
    // up by then, whatever number arrives, or another 500 would be added.
    for (int request = 0; request <= 3; ++request) GoogleAdMobController::onRewardComplete.Raise(request);
    EXPECT_EQ(Constant::GetCoins(), 5000) << "one grant per video";
}

TEST_F(CarSelectionScriptTest, ATryVideoLendsTheTruckForOneLevelAndKeepsThePlayersOwn) {
    auto& ads = Ads();
    (void)ads;
    prefs.SetInt("CarLock2", 1);
    scene.Open();
    ShowTruck(2);  // owned: becomes "SelectedCar"
    // Steps back to locked truck 1 while owned truck 2 stays the selection, so the borrowed truck
    // and the player's own are different ones.
    garage.moveLeft();
    LogCapture log;
    garage.TryFreeTruck();
    EXPECT_FALSE(garage.videoPending()) << "no level chosen yet";
    EXPECT_EQ(log.Count("needs a chosen level", LogLevel::Warning), 1);
    ChooseLevel();
    garage.TryFreeTruck();
    EarnReward();
    EXPECT_EQ(prefs.GetInt("TryFreeTruck", 0), 1);
    EXPECT_EQ(prefs.GetInt("SelectedCarNo", -1), 2);
    EXPECT_EQ(prefs.GetInt("CarLock1", 0), 0);
    EXPECT_TRUE(scene.Shown(garage.loadingScreenObject));
}

TEST_F(CarSelectionScriptTest, ATryVideoKeepsTheOwnedTruckChosenLastTimeWhenNotShownThisVisit) {
    auto& ads = Ads();
    (void)ads;
    // The fixture's trucks end at index 3, so no step in this test can select truck 5; the 5 read
    // at the end must have survived from here.
    prefs.SetInt("CarLock5", 1);
    prefs.SetInt("SelectedCarNo", 5);
    ChooseLevel();
    scene.Open();
    ShowTruck(1);
    garage.TryFreeTruck();
    EarnReward();
    EXPECT_EQ(prefs.GetInt("TryFreeTruck", 0), 1);
    EXPECT_EQ(prefs.GetInt("SelectedCarNo", -1), 5);
}

TEST_F(CarSelectionScriptTest, GoNeedsAChosenLevelAndStoresTheShownTruck) {
    scene.Open();
    LogCapture log;
    garage.NowLoadLevel();
    // Showing owned truck 0 has not stored this key, and the refused start must not either. The
    // default of -1 below tells a stored 0 from a missing key.
    EXPECT_FALSE(prefs.HasKey("SelectedCarNo"));
    EXPECT_FALSE(scene.Shown(garage.loadingScreenObject));
    ChooseLevel();
    garage.NowLoadLevel();
    EXPECT_EQ(prefs.GetInt("SelectedCarNo", -1), 0);
    EXPECT_TRUE(scene.Shown(garage.loadingScreenObject));
}

TEST_F(CarSelectionScriptTest, PaintGoesOntoTheShownTrucksMaterialAsItIsPicked) {
    prefs.SetInt("CarLock1", 1);
    scene.Open();
    garage.moveRight();
    // The alpha of 0.5 must not reach the material, which stays opaque at 1. Truck 0 has its own
    // material and keeps its grey.
    ColorPicker::onColorChanged.Raise({0.1f, 0.8f, 0.3f, 0.5f});
    EXPECT_EQ(scene.paints[1]->color(), Vector4(0.1f, 0.8f, 0.3f, 1.f));
    EXPECT_EQ(scene.paints[0]->color(), Vector4(0.5f, 0.5f, 0.5f, 1.f));
    scene.Close();
    ColorPicker::onColorChanged.Raise({1.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(scene.paints[1]->color(), Vector4(0.1f, 0.8f, 0.3f, 1.f)) << "a closed garage does not listen";
}

// Opening ties the menu's canvas to the garage camera, and closing turns that camera off. The
// canvas therefore has to go back to overlay mode with no camera, or the menu would hang on a
// disabled one.
TEST_F(CarSelectionScriptTest, ClosingTheGarageRestoresExactlyTheCameraAndCanvasItChanged) {
    scene.Open();
    EXPECT_TRUE(scene.garageCamera->enabled());
    EXPECT_FALSE(scene.menuCamera->enabled());
    EXPECT_EQ(scene.menuCanvas->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(scene.menuCanvas->worldCamera.get(), scene.garageCamera);
    scene.Close();
    EXPECT_FALSE(scene.garageCamera->enabled());
    EXPECT_TRUE(scene.menuCamera->enabled());
    EXPECT_EQ(scene.menuCanvas->renderMode, Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(scene.menuCanvas->worldCamera.get(), nullptr);
}

}  // namespace
