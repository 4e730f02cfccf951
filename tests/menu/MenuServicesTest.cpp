/*
 * Exercises the services behind the menu: consent and the ads it starts, the daily reward, the
 * rating dialog and the promotion banner. Launch stands for a new run of the program and resets
 * the per-launch ad flags, while the in-memory store outlives it, so an answer given in one launch
 * can be checked in the next. Reopen loads the menu again without that reset. Results are read
 * from the stored keys, the ads object, the recorded events, the log and the opened addresses.
 */
#include "menu/MenuTestScene.h"
#include "platform/ui/Image.h"
#include "services/CrossPromotion.h"
#include "services/handleRateUs.h"

using namespace engine;

namespace {

struct MenuServicesTest : ::testing::Test {
    MenuTestScene scene;
    // Looked up afresh on each call, because Launch replaces the engine and its objects; a
    // reference kept across a launch would belong to the old one.
    ConsentScript& consent() { return *GameObject::FindObjectOfType<ConsentScript>(true); }
    handleRateUs& rating() { return *GameObject::FindObjectOfType<handleRateUs>(true); }
    GameObject& DailyReward() { return *consent().DailyReward; }
    // Empty means that no answer has reached the ads yet, which differs from false, a declined
    // consent.
    std::optional<bool> AskedConsent() { return scene.ads().mediationConsent(); }
};

TEST_F(MenuServicesTest, AFreshInstallAsksForConsentAndStartsNoAdsUntilAnswered) {
    scene.Launch();
    EXPECT_TRUE(consent().dialog->activeSelf());
    EXPECT_FALSE(ConsentScript::initializedThisLaunch());
    EXPECT_FALSE(AskedConsent().has_value());
    EXPECT_FALSE(DailyReward().activeSelf());
}

TEST_F(MenuServicesTest, ADeclinedConsentStaysDeclinedOnLaterLaunchesAndTheDialogStaysAway) {
    scene.Launch();
    consent().No();
    EXPECT_EQ(AskedConsent(), false);
    EXPECT_EQ(scene.prefs().GetInt(ConsentScript::kConsentKey), ConsentScript::kDeclined);
    EXPECT_FALSE(consent().dialog->activeSelf());
    EXPECT_TRUE(DailyReward().activeSelf());

    // Launch clears the per-launch flags, so the ads are started here by the stored answer and not
    // by the earlier call to No.
    scene.Launch();
    EXPECT_FALSE(consent().dialog->activeSelf());
    EXPECT_TRUE(ConsentScript::initializedThisLaunch());
    EXPECT_EQ(AskedConsent(), false) << "non-personalised ads on every later launch";
}

TEST_F(MenuServicesTest, AnAgreedConsentIsKeptEvenIfNoIsPressedLater) {
    scene.Launch();
    consent().Yes();
    EXPECT_EQ(AskedConsent(), true);
    // The dialog is already answered, so this calls the handler directly; the stored agreement
    // must win.
    consent().No();
    EXPECT_EQ(scene.prefs().GetInt(ConsentScript::kConsentKey), ConsentScript::kAgreed);
    scene.Launch();
    EXPECT_EQ(AskedConsent(), true);
    EXPECT_FALSE(consent().dialog->activeSelf());
}

TEST_F(MenuServicesTest, TheAdsAreStartedOncePerLaunchHoweverOftenTheMenuOpens) {
    scene.prefs().SetInt(ConsentScript::kConsentKey, ConsentScript::kAgreed);
    scene.Launch();
    EXPECT_TRUE(DailyReward().activeSelf());
    // The loads of the first launch are the baseline, so the test compares two counts and needs no
    // fixed number.
    int starts = 0;
    for (const auto& load : scene.ads().loads()) starts += load.kind == AdsSdkAd::Kind::Interstitial;
    scene.Reopen();
    scene.Reopen();
    EXPECT_TRUE(DailyReward().activeSelf()) << "a reopened menu checks the daily ladder again";
    int after = 0;
    for (const auto& load : scene.ads().loads()) after += load.kind == AdsSdkAd::Kind::Interstitial;
    EXPECT_EQ(after, starts) << "no second initialisation loads a second set of ads";
}

TEST_F(MenuServicesTest, ThreeStarsThankTheRaterWithoutTheStoreFiveStarsOpenItForGood) {
    scene.Launch();
    scene.menu().RateUsPressed();
    rating().starClicked(3);
    EXPECT_TRUE(rating().SubmitButton->activeSelf());
    EXPECT_EQ(scene.log.Count("SRRR:3"), 1);
    rating().RateUsSubmit();
    EXPECT_TRUE(rating().ThanksBox->activeSelf());
    EXPECT_FALSE(rating().RateUsBox->activeSelf());
    EXPECT_TRUE(scene.opened.empty());
    // Still 0 after three stars, so the rating is not recorded as done and can be asked for again.
    EXPECT_EQ(scene.prefs().GetInt(Constant::RateUs), 0);

    scene.menu().CloseRateDialog();
    scene.menu().RateUsPressed();
    EXPECT_EQ(rating().StarsRated, 0) << "each showing starts with no stars";
    rating().starClicked(5);
    rating().RateUsSubmit();
    EXPECT_EQ(scene.opened, std::vector<std::string>{Constant::StorePageUrl()});
    EXPECT_EQ(scene.prefs().GetInt(Constant::RateUs), 1);
    ASSERT_TRUE(rating().RateUsButton);
    EXPECT_FALSE(rating().RateUsButton->gameObject().activeSelf()) << "the star button goes once rated";
    scene.Launch();
    EXPECT_FALSE(rating().RateUsButton->gameObject().activeSelf()) << "and stays gone at every later start";
}

TEST_F(MenuServicesTest, ThePromotionBannerRotatesEverySevenSecondsAndOpensTheShownGame) {
    scene.Launch();
    auto* promo = GameObject::FindObjectOfType<CrossPromotion>(true);
    ASSERT_NE(promo, nullptr);
    ASSERT_GE(promo->crossGames.size(), 2u);
    EXPECT_GE(promo->currentGame, 0);
    int changes = 0;
    // Each step is one 7 s period. Only some change over the 20 periods is required, which leaves
    // room for a pick that repeats the current game.
    for (int i = 0; i < 20; ++i) {
        const int before = promo->currentGame;
        scene.Run(7.f);
        changes += promo->currentGame != before;
    }
    EXPECT_GT(changes, 0);
    promo->GenerateImpression();
    const CrossGame& shown = promo->crossGames[static_cast<std::size_t>(promo->currentGame)];
    EXPECT_EQ(scene.opened.back(), shown.gameLink);
    EXPECT_EQ(scene.events->Count(shown.analytics), 1);

    const int shownIndex = promo->currentGame;
    // Indices past either end of the list are logged and leave the shown game as it was.
    promo->SetupCrossPromotion(99);
    promo->SetupCrossPromotion(-1);
    EXPECT_EQ(scene.log.Count("no promoted game"), 2);
    EXPECT_EQ(promo->currentGame, shownIndex);
}

TEST_F(MenuServicesTest, AnEmptyPromotionListShowsNoBanner) {
    scene.Launch();
    GameObject& banner = GameObject::Create("Banner");
    // The banner is inactive while the component is added, so the component first becomes active
    // at SetActive(true), with no games given to it.
    banner.SetActive(false);
    auto& promo = banner.AddComponent<CrossPromotion>();
    banner.SetActive(true);
    scene.Run(0.1f);
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_EQ(promo.currentGame, -1);
}

}  // namespace
