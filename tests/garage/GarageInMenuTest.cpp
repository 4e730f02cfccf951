/*
 * Plays the garage, the daily and hourly bonuses and the menu's own rewarded videos together in
 * the main menu scene, to check how they affect each other. A test launches the menu, settles
 * consent and ads where it needs them, walks to the garage from a level or from the title, and
 * compares the stored coins and trucks with what is on screen. Between steps the scene runs for a
 * moment, because dialogs, payouts and screen changes need time to take effect.
 */
#include <string>

#include "garage/CarSelectionScript.h"
#include "garage/ColorPicker.h"
#include "menu/LevelButtonBase.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/DailyBonus.h"
#include "rewards/FlipCard.h"
#include "rewards/HourlyBonus.h"

using namespace engine;

namespace {

// The garage and the bonuses inside the real main menu, played as a player would.
struct GarageInMenuTest : ::testing::Test {
    MenuTestScene scene;

    // The hourly bonus is a static instance, so without the reset its waiting time could carry
    // over into the next test.
    ~GarageInMenuTest() override { Kestrel::HourlyBonus::instance.Reset(); }
    CarSelectionScript& garage() { return *CarSelectionScript::instance.get(); }
    // Title, Play, the arena, its first level: the garage.
    void IntoTheGarage() {
        scene.Launch();
        scene.AgreeAndLoadAds();
        // Puts the daily ladder away so that it does not stand over the menu during the walk.
        for (auto* bonus : GameObject::FindObjectsOfType<Kestrel::DailyBonus>(true)) bonus->DailyBonusToggle(false);
        scene.menu().Play();
        scene.CloseAd();
        scene.menu().SingleMode();
        scene.CloseAd();
        scene.Run(1.f);
        scene.LevelButtons(0)[0]->OnPlayPressed();
        scene.CloseAd();
        scene.Run(0.1f);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's next
        // steps still run.
        ASSERT_TRUE(CarSelectionScript::instance);
        ASSERT_TRUE(garage().isActiveAndEnabled());
    }
    // Acts as a finger would: the control and its parents have to be active before its Button is
    // pressed, so a test cannot get on by using a hidden control.
    static void Press(const Handle<GameObject>& o) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name() : "none") << " is not on screen";
        o->GetComponent<Button>()->Press();
    }
};

// The old exploit: a video the menu asked for that never paid stayed pending, and the next
// video the garage asked for paid both. Each request now ends with its own video.
TEST_F(GarageInMenuTest, AMenuVideoThatNeverPaidIsNotPaidByTheGaragesVideo) {
    scene.Launch();
    scene.AgreeAndLoadAds();
    MainMenuScript& menu = scene.menu();
    menu.ShowStore(true);
    menu.showRewardedVideo();
    ASSERT_TRUE(scene.ads().showing());
    scene.Run(1.f);
    scene.PressKey(Key::Escape);  // closed before it paid
    EXPECT_FALSE(scene.ads().showing());
    menu.ShowStore(false);
    scene.Run(1.f);
    // Read after the menu's video was closed, so the difference at the end is what came after it.
    // A menu request still pending would make it larger than the garage's reward.
    const int before = Constant::GetCoins();

    scene.menu().Play();
    scene.menu().SingleMode();
    scene.Run(1.f);
    scene.LevelButtons(0)[0]->OnPlayPressed();
    scene.Run(0.1f);
    ASSERT_TRUE(CarSelectionScript::instance);
    garage().ShowRewardedVideoToEarnCoins();
    ASSERT_TRUE(scene.ads().showing());
    scene.WatchRewardedVideo();
    EXPECT_EQ(Constant::GetCoins(), before + CarSelectionScript::kVideoCoins) << "the garage's reward, and only it";
    EXPECT_FALSE(scene.ads().showing()) << "the card closed itself once it had paid";
}

// The paint panel opens with the truck's own paint, and opening it paints nothing.
TEST_F(GarageInMenuTest, ThePaintPanelOpensWithTheTrucksOwnPaint) {
    scene.prefs().SetInt("Coins", 12000);
    IntoTheGarage();
    Press(garage().rightbutton);
    Press(garage().UnlockThisCarButton);
    // Taken before the panel opens. If opening it sent the picker's previous colour out as a
    // change, the truck would be repainted and the first comparison below would fail.
    const Vector4 own = garage().currentVehicleMaterial->color();
    Press(garage().CustomizeButton);
    scene.Run(0.1f);
    const Vector4 shown = garage().picker->color();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(garage().currentVehicleMaterial->color()[i], own[i], 1e-4f) << "channel " << i;
        // The picker's colour has been through hue, saturation and value, so it gets a wider
        // tolerance than the untouched material.
        EXPECT_NEAR(shown[i], own[i], 1e-3f) << "channel " << i;
    }
}

// Opened from the title, the garage shows the truck the player last chose.
TEST_F(GarageInMenuTest, TheTitlesGarageOpensOnTheSelectedTruck) {
    // The truck is stored as owned as well as selected, since the customize button checked below
    // belongs to owned trucks.
    scene.prefs().SetInt("CarLock2", 1);
    scene.prefs().SetInt(Constant::SelectedCar, 2);
    scene.Launch();
    scene.menu().LoadVehicleSelection();
    scene.Run(0.1f);
    ASSERT_TRUE(CarSelectionScript::instance && garage().isActiveAndEnabled());
    EXPECT_EQ(garage().Body_no, 2);
    EXPECT_TRUE(MenuTestScene::Up(garage().CustomizeButton)) << "an owned truck's controls";
}

TEST_F(GarageInMenuTest, FromALevelIntoTheGarageBuyPaintAndStartWithThatTruck) {
    scene.prefs().SetInt("Coins", 12000);
    IntoTheGarage();
    EXPECT_EQ(garage().Body_no, 0);
    EXPECT_GE(garage().truckCount(), 15);
    EXPECT_TRUE(garage().CarSelectionCamera->enabled());
    EXPECT_FALSE(garage().mainMenuCamera->enabled());
    Press(garage().rightbutton);
    // Taken from the garage's own list, so the test holds for other prices too, as long as truck 1
    // costs no more than the 12000 coins.
    const int price = garage().VehiclePrices[1];
    Press(garage().UnlockThisCarButton);
    EXPECT_EQ(scene.prefs().GetInt("CarLock1", 0), 1);
    EXPECT_EQ(scene.prefs().GetInt("Coins", 0), 12000 - price);
    Press(garage().CustomizeButton);
    scene.Run(0.1f);
    // Setting the colour raises the picker's change event, and through it the open garage paints
    // the shown truck.
    garage().picker->color({0.1f, 0.8f, 0.9f, 1.f});
    EXPECT_NEAR(garage().currentVehicleMaterial->color().z, 0.9f, 1e-4f);
    garage().DoneCustomize();
    Press(garage().goButton);
    EXPECT_EQ(scene.prefs().GetInt("SelectedCarNo", -1), 1);
    scene.Run(2.f);
    EXPECT_NE(GameObject::Find("LoadingStandIn"), nullptr);
}

TEST_F(GarageInMenuTest, BackLeadsToTheLevelGridAndHomeToTheModesRestoringTheCameras) {
    IntoTheGarage();
    // Fetched while the garage is open, so that the checks after leaving do not have to go through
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
    // Enters a second time, so Home() is tried from a new opening and the menu camera has to come
    // back twice.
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
    // Truck 1 is locked. Here it can be bought but not tried, because a try lends the truck for a
    // chosen level and the title has none.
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
    // The starting 4500 plus the garage's 500. A payment by the menu for the same video would push
    // it higher.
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
    // The balance starts at 4500, so the first day pays 500.
    EXPECT_EQ(scene.prefs().GetInt("Coins", 0), 5000);
    EXPECT_TRUE(bonus->RewardDialog->activeSelf());
}

// The title's balance is the stored one after every kind of payout and purchase, however
// soon the player closes what paid.
TEST_F(GarageInMenuTest, TheTitlesBalanceIsTheStoredOneAfterEveryPayoutAndPurchase) {
    scene.prefs().SetInt("Coins", 20000);
    scene.Launch();
    scene.AgreeAndLoadAds();
    scene.Run(1.2f);
    MainMenuScript& menu = scene.menu();
    // Both are read anew at each call, so a check compares the label and the store as they are at
    // that moment.
    const auto title = [&] { return menu.PlayerCoinsMainmenu->text(); };
    const auto stored = [&] { return std::to_string(scene.prefs().GetInt("Coins", 0)); };

    auto* daily = GameObject::FindObjectOfType<Kestrel::DailyBonus>();
    ASSERT_TRUE(daily && daily->offered());
    daily->dailyBonuses[0].bonusButton->Press();
    // Closed right after the claim with no frame in between; the title has to show the 500 all the
    // same.
    daily->DailyBonusToggle(false);
    scene.Run(0.1f);
    EXPECT_EQ(stored(), "20500");
    EXPECT_EQ(title(), stored()) << "after the daily claim";

    menu.GiveHourlyBonus();
    ASSERT_TRUE(MenuTestScene::Up(menu.hourlyBonusDialog));
    GameObject::FindObjectsOfType<FlipCard>()[0]->Trigger();
    scene.Run(1.5f);
    // The test does not fix what the card pays, so it asks only that the balance has moved.
    EXPECT_NE(stored(), "20500") << "paid";
    menu.hourlyBonusDialog->SetActive(false);  // closed before the card's own read-out
    scene.Run(0.1f);
    EXPECT_EQ(title(), stored()) << "after the hourly payout";

    menu.ShowStore(true);
    menu.showRewardedVideo();
    scene.WatchRewardedVideo();
    menu.ShowStore(false);
    scene.Run(0.1f);
    EXPECT_EQ(title(), stored()) << "after a video";

    menu.LoadVehicleSelection();
    scene.Run(0.1f);
    garage().moveRight();
    garage().UnlockThisTruck();
    garage().BackButton();
    scene.Run(0.1f);
    EXPECT_EQ(scene.prefs().GetInt("CarLock1", 0), 1);
    EXPECT_EQ(title(), stored()) << "after a purchase";
}

// One dialog at a time on the menu: the daily ladder waits for the bare title screen, and
// its reward box takes the ladder's place instead of showing through it.
TEST_F(GarageInMenuTest, TheDailyLadderWaitsForTheTitleAndItsRewardBoxReplacesIt) {
    scene.Launch();
    scene.AgreeAndLoadAds();
    scene.menu().Play();
    // On the bare title 1.2 s are enough for the ladder to appear, so after 2 s it is the mode
    // selection that holds it back, although it is already offered.
    scene.Run(2.f);
    auto* bonus = GameObject::FindObjectOfType<Kestrel::DailyBonus>(true);
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(bonus->offered());
    EXPECT_FALSE(bonus->dailyBonusUIObject->activeSelf()) << "not over the mode selection";
    scene.PressKey(Key::Escape);  // back to the title
    scene.Run(0.1f);
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().menuCanvas));
    EXPECT_TRUE(bonus->dailyBonusUIObject->activeSelf());
    bonus->dailyBonuses[0].bonusButton->Press();
    EXPECT_TRUE(bonus->RewardDialog->activeSelf());
    EXPECT_FALSE(bonus->dailyBonusUIObject->activeSelf());
}

TEST_F(GarageInMenuTest, TheHourlyButtonOpensTheCardsAndOneCardPaysOnce) {
    scene.Launch();
    scene.menu().GiveHourlyBonus();
    ASSERT_TRUE(MenuTestScene::Up(scene.menu().hourlyBonusDialog));
    auto cards = GameObject::FindObjectsOfType<FlipCard>();
    ASSERT_EQ(cards.size(), 3u);
    // The cards are triggered with no frame between them, so they have to settle among themselves
    // that a single one pays.
    for (FlipCard* card : cards) card->Trigger();
    scene.Run(3.f);
    int paid = 0;
    for (FlipCard* card : cards) paid += card->paid();
    EXPECT_EQ(paid, 1);
    EXPECT_GT(scene.prefs().GetInt("Coins", 0), 4500);
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().hourlyBonusDialog));
    // An hour is 3600 s, so 3500 leaves room for the 3 s run and still shows that a full new wait
    // has begun.
    EXPECT_GT(Kestrel::HourlyBonus::instance->RemainingTime(), 3500.0);
    scene.menu().GiveHourlyBonus();
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().hourlyBonusDialog)) << "not due for an hour";
}

}  // namespace
