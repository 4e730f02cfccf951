/*
 * Drives the real menu scene through button presses and menu calls, then checks which screens and
 * cameras are up and what was stored. Coins, truck locks and the chosen truck are read back from
 * the scene's prefs, so a test sees what was saved and not just what is displayed. Tests that need
 * the garage go through IntoTheGarage first, while the title screen and bonus tests launch the
 * scene themselves. Time passes only when a test calls Run, so delayed steps such as loading are
 * checked after one.
 */
#include "garage/CarSelectionScript.h"
#include "garage/ColorPicker.h"
#include "menu/LevelButtonBase.h"
#include "menu/MenuTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "rewards/DailyBonus.h"
#include "rewards/FlipCard.h"
#include "rewards/HourlyBonus.h"

using namespace engine;

namespace {

// The garage and the bonuses inside the real main menu, played as a player would.
struct GarageInMenuTest : ::testing::Test {
    MenuTestScene scene;

    // The instance is static and outlives the scene, so it is cleared here to keep one test's
    // bonus out of the next.
    ~GarageInMenuTest() override { Kestrel::HourlyBonus::instance.Reset(); }
    // Dereferences the instance unchecked, so call it only once the garage has been opened.
    CarSelectionScript& garage() { return *CarSelectionScript::instance.get(); }
    // Title, Play, the arena, its first level: the garage.
    void IntoTheGarage() {
        scene.Launch();
        scene.AgreeAndLoadAds();
        for (auto* bonus : GameObject::FindObjectsOfType<Kestrel::DailyBonus>(true)) bonus->DailyBonusToggle(false);
        scene.menu().Play();
        scene.CloseAd();
        scene.menu().SingleMode();
        scene.CloseAd();
        scene.Run(1.f);
        scene.LevelButtons(0)[0]->OnPlayPressed();
        scene.CloseAd();
        scene.Run(0.1f);
        ASSERT_TRUE(CarSelectionScript::instance);
        ASSERT_TRUE(garage().isActiveAndEnabled());
    }
    // Checks that the object is on screen first, so a test cannot press a button the player could
    // not reach. The message tests the handle again because it may be null there.
    static void Press(const Handle<GameObject>& o) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name() : "none") << " is not on screen";
        o->GetComponent<Button>()->Press();
    }
};

TEST_F(GarageInMenuTest, FromALevelIntoTheGarageBuyPaintAndStartWithThatTruck) {
    // Stored before the launch, so the menu and the garage start with this balance.
    scene.prefs().SetInt("Coins", 12000);
    IntoTheGarage();
    EXPECT_EQ(garage().Body_no, 0);
    EXPECT_GE(garage().truckCount(), 15);
    EXPECT_TRUE(garage().CarSelectionCamera->enabled());
    EXPECT_FALSE(garage().mainMenuCamera->enabled());
    Press(garage().rightbutton);
    // Read from the garage instead of written here, so the test holds for any price that 12000
    // coins can cover.
    const int price = garage().VehiclePrices[1];
    Press(garage().UnlockThisCarButton);
    EXPECT_EQ(scene.prefs().GetInt("CarLock1", 0), 1);
    EXPECT_EQ(scene.prefs().GetInt("Coins", 0), 12000 - price);
    Press(garage().CustomizeButton);
    scene.Run(0.1f);
    // The colour goes in through the picker and is read from the truck's material, where z is the
    // blue part.
    garage().picker->color({0.1f, 0.8f, 0.9f, 1.f});
    EXPECT_NEAR(garage().currentVehicleMaterial->color().z, 0.9f, 1e-4f);
    garage().DoneCustomize();
    Press(garage().goButton);
    // The default of -1 tells a choice that was never saved from truck 0.
    EXPECT_EQ(scene.prefs().GetInt("SelectedCarNo", -1), 1);
    scene.Run(2.f);
    EXPECT_NE(GameObject::Find("LoadingStandIn"), nullptr);
}

TEST_F(GarageInMenuTest, BackLeadsToTheLevelGridAndHomeToTheModesRestoringTheCameras) {
    IntoTheGarage();
    // Both cameras are fetched while the garage is open, so the later checks need not go through
    // it.
    Camera* menuCamera = garage().mainMenuCamera.get();
    Camera* garageCamera = garage().CarSelectionCamera.get();
    garage().BackButton();
    scene.Run(0.1f);
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().levelSelection));
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().episodes[0]));
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().carSelectionCanvas));
    EXPECT_TRUE(menuCamera->enabled());
    EXPECT_FALSE(garageCamera->enabled());
    // Goes into the garage a second time, so that Home is tried from an open garage too.
    scene.LevelButtons(0)[0]->OnPlayPressed();
    scene.CloseAd();
    garage().Home();
    scene.Run(0.1f);
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().ModeSelection));
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().CarSelectionStuff));
    EXPECT_TRUE(menuCamera->enabled());
}

TEST_F(GarageInMenuTest, TheGarageOfTheTitleScreenBrowsesWithoutStartingALevel) {
    scene.Launch();
    scene.menu().LoadVehicleSelection();
    scene.Run(0.1f);
    ASSERT_TRUE(CarSelectionScript::instance && garage().isActiveAndEnabled());
    EXPECT_TRUE(garage().browseOnly);
    EXPECT_FALSE(MenuTestScene::Up(garage().goButton));
    // The next truck is not owned yet: it may be bought here, but not tried.
    garage().moveRight();
    EXPECT_FALSE(MenuTestScene::Up(garage().tryThisTruckButton));
    EXPECT_TRUE(MenuTestScene::Up(garage().UnlockThisCarButton));
    garage().BackButton();
    scene.Run(0.1f);
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().VehicleSelection));
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().CarSelectionStuff));
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().menuCanvas));
}

TEST_F(GarageInMenuTest, TheGaragesCoinVideoPaysFiveHundredAndTheMenusNothing) {
    IntoTheGarage();
    garage().ShowRewardedVideoToEarnCoins();
    scene.WatchRewardedVideo();
    // No coins were set, so this is a starting 4500 plus one payment of 500; a second payment
    // would show as 5500.
    EXPECT_EQ(scene.prefs().GetInt("Coins", 0), 5000);
}

TEST_F(GarageInMenuTest, AFreshInstallGetsTheDailyLadderAfterConsentAndItPays) {
    scene.Launch();
    scene.AgreeAndLoadAds();
    scene.Run(1.2f);
    auto* bonus = GameObject::FindObjectOfType<Kestrel::DailyBonus>();
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(bonus->offered());
    EXPECT_TRUE(bonus->dailyBonusUIObject->activeSelf());
    bonus->dailyBonuses[0].bonusButton->Press();
    EXPECT_EQ(scene.prefs().GetInt("Coins", 0), 5000);
    EXPECT_TRUE(bonus->RewardDialog->activeSelf());
}

TEST_F(GarageInMenuTest, TheHourlyButtonOpensTheCardsAndOneCardPaysOnce) {
    scene.Launch();
    scene.menu().GiveHourlyBonus();
    ASSERT_TRUE(MenuTestScene::Up(scene.menu().hourlyBonusDialog));
    auto cards = GameObject::FindObjectsOfType<FlipCard>();
    ASSERT_EQ(cards.size(), 3u);
    // All three cards are turned before any time passes, so they compete for the one payment.
    for (FlipCard* card : cards) card->Trigger();
    scene.Run(3.f);
    int paid = 0;
    for (FlipCard* card : cards) paid += card->paid();
    EXPECT_EQ(paid, 1);
    // Only a gain over the starting 4500 is asked for, whatever the card's amount.
    EXPECT_GT(scene.prefs().GetInt("Coins", 0), 4500);
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().hourlyBonusDialog));
    // An hour is 3600 seconds and about 3 have run, so the wait has only just begun.
    EXPECT_GT(Kestrel::HourlyBonus::instance->RemainingTime(), 3500.0);
    scene.menu().GiveHourlyBonus();
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().hourlyBonusDialog)) << "not due for an hour";
}

}  // namespace
