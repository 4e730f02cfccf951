/*
 * Plays the daily reward on the title screen. Both tests launch the menu, settle consent and ads,
 * and run 1.2 seconds before asking whether an entry is on offer. One then claims it, moves the
 * fixture's clock on and reopens the title, while the other compares the pictures after the claim.
 */
#include "menu/MenuTestScene.h"
#include "platform/core/Transform.h"
#include "platform/services/TimeSpan.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/Constants.h"
#include "rewards/DailyBonus.h"

using namespace engine;

namespace {

Kestrel::DailyBonus* Ladder() { return GameObject::FindObjectOfType<Kestrel::DailyBonus>(true); }

// The entry counts from 0, so Offered(1) asks for the second one. A missing ladder or panel gives
// false rather than a crash.
bool Offered(int entry) {
    Kestrel::DailyBonus* ladder = Ladder();
    return ladder && ladder->gameObject().activeInHierarchy() && ladder->dailyBonusUIObject &&
           ladder->dailyBonusUIObject->activeInHierarchy() && ladder->offered() && ladder->currentBonus == entry;
}

TEST(DailyLadderInMenu, TheTitleShownAgainInTheSameLaunchOffersTheNextEntry) {
    MenuTestScene scene;
    scene.Launch();
    scene.AgreeAndLoadAds();
    scene.Run(1.2f);
    ASSERT_TRUE(Offered(0)) << "a fresh install is offered the first entry";
    const int coins = Constant::GetCoins();
    Ladder()->dailyBonuses[0].bonusButton->Press();
    EXPECT_GT(Constant::GetCoins(), coins);

    // Thirty hours on, the player comes back to the title without closing the game.
    scene.clock->Advance(TimeSpan(0, 30, 0, 0));
    // The clock has to move before the reopening, so that the title comes up at the new time.
    // Thirty hours is past one day but short of two.
    scene.Reopen();
    scene.Run(1.2f);
    EXPECT_TRUE(Offered(1));
}

// The reward box shows what the day paid: the day's coin, not the coloured card it sits on.
TEST(DailyLadderInMenu, TheRewardBoxShowsTheDaysOwnPicture) {
    MenuTestScene scene;
    scene.Launch();
    scene.AgreeAndLoadAds();
    scene.Run(1.2f);
    ASSERT_TRUE(Offered(0));
    Button* day = Ladder()->dailyBonuses[0].bonusButton.get();
    day->Press();
    scene.Run(0.5f);
    const Transform* icon = day->transform().Find("Icon");
    ASSERT_TRUE(icon);
    const Image* coin = icon->gameObject().GetComponent<Image>();
    ASSERT_TRUE(coin && Ladder()->RewardImage);
    EXPECT_TRUE(Ladder()->RewardImage->sprite() == coin->sprite());
}

}  // namespace
