#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdsSdk.h"
#include "services/AdmobBigBannerAd.h"
#include "services/GoogleAdMobController.h"
#include "services/RewardedVideoType.h"

using namespace engine;

namespace {

// A screen that offers rewarded videos: it keeps its own type field and grants by it.
struct RewardScreen : Component {
    RewardedVideoType rewardedVideoType = RewardedVideoType::MoreCoins;
    std::map<RewardedVideoType, int> coinsFor;
    int coins = 0;
    int calls = 0;
    std::thread::id calledOn;
    Event<>::Id subscription = 0;

    explicit RewardScreen(std::map<RewardedVideoType, int> table) : coinsFor(std::move(table)) {}
    void OnEnable() override {
        subscription = GoogleAdMobController::onRewardComplete.Subscribe([this] { RewardedVideoComplete(); });
    }
    void OnDisable() override { GoogleAdMobController::onRewardComplete.Unsubscribe(subscription); }
    void RewardedVideoComplete() {
        ++calls;
        calledOn = std::this_thread::get_id();
        if (auto it = coinsFor.find(rewardedVideoType); it != coinsFor.end()) coins += it->second;
    }
};

struct GoogleAdMobControllerTest : ::testing::Test {
    Engine engine;
    AdsSdk& sdk = AdsSdk::Current();
    GoogleAdMobController* ads = nullptr;
    AdmobBigBannerAd* bigBanner = nullptr;

    void SetUp() override {
        ads = &GameObject::Create("Ads").AddComponent<GoogleAdMobController>();
        bigBanner = &GameObject::Create("BigBanner").AddComponent<AdmobBigBannerAd>();
        engine.Tick(0.0f);
    }
    // Initialises, lets the completion reach the main loop, then finishes the first loads.
    void InitializeAndLoad(bool consent) {
        ads->Initialize(consent);
        sdk.CompleteLoads();
        engine.Tick(0.0f);
        sdk.CompleteLoads();
    }
    int LoadsOf(AdsSdkAd::Kind kind) const {
        int n = 0;
        for (auto& load : sdk.loads()) n += load.kind == kind;
        return n;
    }
    RewardScreen& Screen(const char* name, std::map<RewardedVideoType, int> table) {
        return GameObject::Create(name).AddComponent<RewardScreen>(std::move(table));
    }
};

TEST_F(GoogleAdMobControllerTest, InitialisationPassesConsentAndFinishesOnTheMainLoop) {
    EXPECT_EQ(GoogleAdMobController::AdUtility.get(), ads);
    ads->Initialize(false);
    EXPECT_EQ(sdk.mediationConsent(), false);
    EXPECT_TRUE(sdk.pauseAppWhileAdShowing());
    EXPECT_FALSE(sdk.requestConfiguration().tagForChildDirectedTreatment.has_value());
    EXPECT_FALSE(bigBanner->m_consent);
    sdk.CompleteLoads();
    EXPECT_TRUE(sdk.initialized());
    EXPECT_FALSE(GoogleAdMobController::IsInitialized()) << "handed to the next frame update";
    EXPECT_TRUE(sdk.loads().empty());
    engine.Tick(0.0f);
    EXPECT_TRUE(GoogleAdMobController::IsInitialized());
    ASSERT_TRUE(ads->bannerView);
    EXPECT_TRUE(ads->bannerView->size().smart);
    EXPECT_EQ(ads->bannerView->position(), AdPosition::Top);
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Banner), 1);
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Interstitial), 1);
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Rewarded), 1);
}

TEST_F(GoogleAdMobControllerTest, EveryRequestIsNonPersonalisedExactlyWhenConsentIsRefused) {
    for (bool consent : {false, true}) {
        SCOPED_TRACE(consent ? "consent" : "no consent");
        const std::size_t before = sdk.loads().size();
        InitializeAndLoad(consent);
        ads->ShowInterstitialAd();
        sdk.CloseShowing();
        ads->ShowInterstitialAd();  // none loaded now: a fresh request
        ads->ShowBanner(AdSize::Banner(), AdPosition::Bottom);
        bigBanner->showBigBanner(BigBannerPosition::Right);
        ASSERT_GE(sdk.loads().size(), before + 6);
        for (std::size_t i = before; i < sdk.loads().size(); ++i) {
            const AdRequest& r = sdk.loads()[i].request;
            EXPECT_EQ(r.Extra("npa"), consent ? std::nullopt : std::optional<std::string>("1")) << i;
        }
        EXPECT_EQ(bigBanner->bigBannerView_request.Extra("npa").has_value(), !consent);
    }
    const AdRequest r = ads->CreateAdRequest();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{ads->RequestKeyword});
    EXPECT_EQ(r.tagForChildDirectedTreatment, false);
    EXPECT_EQ(r.Extra("color_bg"), "9B30FF");
}

TEST_F(GoogleAdMobControllerTest, InterstitialsAppearAtMostAtEveryOtherPlacement) {
    InitializeAndLoad(true);
    LogCapture log;
    ads->ShowInterstitialAd();
    EXPECT_EQ(sdk.showing().get(), ads->interstitialAd.get());
    sdk.CloseShowing();
    const int loadsBefore = LoadsOf(AdsSdkAd::Kind::Interstitial);
    ads->ShowInterstitialAd();
    EXPECT_EQ(log.Count("Interstitial ad is not ready yet"), 1);
    EXPECT_FALSE(sdk.showing());
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Interstitial), loadsBefore + 1);
    sdk.CompleteLoads();
    ads->ShowInterstitialAd();
    EXPECT_TRUE(sdk.showing());
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Interstitial), 1);
}

TEST_F(GoogleAdMobControllerTest, ARewardedVideoIsShownEvenWhileLoadingAndRequestedWhenMissing) {
    LogCapture log;
    ads->ShowRewardedAd();  // before initialisation: none exists yet
    EXPECT_EQ(log.Count("Rewarded ad is not ready yet."), 1);
    EXPECT_EQ(log.Count("Requesting Rewarded Ad."), 1);
    ASSERT_TRUE(ads->rewardedAd);
    EXPECT_TRUE(ads->rewardedAd->loading());
    log.Clear();
    ads->ShowRewardedAd();  // still loading: handed to the SDK, which shows nothing
    EXPECT_EQ(log.Count("Rewarded ad is not ready yet."), 0);
    EXPECT_EQ(log.Count("is not loaded; nothing shown"), 1);
    EXPECT_FALSE(sdk.showing());
    sdk.CompleteLoads();
    ads->ShowRewardedAd();
    EXPECT_EQ(sdk.showing().get(), ads->rewardedAd.get());
}

TEST_F(GoogleAdMobControllerTest, EverySubscribedScreenGetsEachRewardOnceAndGrantsByItsOwnType) {
    auto& garage = Screen("Garage", {{RewardedVideoType::MoreCoins, 500}, {RewardedVideoType::TryFreeTruck, 0}});
    auto& hud = Screen("Hud", {{RewardedVideoType::DoubleReward, 1000}});
    auto& menu = Screen("Menu", {{RewardedVideoType::MoreCoins, 1000},
                                 {RewardedVideoType::TryFreeTruck, 1000},
                                 {RewardedVideoType::DoubleReward, 1000}});
    engine.Tick(0.0f);
    menu.enabled(false);  // not on screen: not subscribed
    InitializeAndLoad(true);
    garage.rewardedVideoType = RewardedVideoType::MoreCoins;
    hud.rewardedVideoType = RewardedVideoType::DoubleReward;

    ads->ShowRewardedAd();
    sdk.EarnReward();
    EXPECT_EQ(garage.calls, 0) << "delivered on the next frame";
    engine.Tick(0.0f);
    sdk.CloseShowing();
    EXPECT_EQ(garage.calls, 1);
    EXPECT_EQ(hud.calls, 1);
    EXPECT_EQ(menu.calls, 0);
    EXPECT_EQ(garage.coins, 500);
    EXPECT_EQ(hud.coins, 1000);

    sdk.CompleteLoads();  // the next video was requested with the reward
    garage.rewardedVideoType = RewardedVideoType::TryFreeTruck;
    hud.rewardedVideoType = RewardedVideoType::MoreCoins;
    ads->ShowRewardedAd();
    sdk.EarnReward();
    sdk.CloseShowing();
    engine.Tick(0.0f);
    EXPECT_EQ(garage.calls, 2);
    EXPECT_EQ(hud.calls, 2);
    EXPECT_EQ(garage.coins, 500);
    EXPECT_EQ(hud.coins, 1000);
    EXPECT_LE(sdk.liveCount(AdsSdkAd::Kind::Rewarded), 1);
}

TEST_F(GoogleAdMobControllerTest, WithNoSubscriberTheNextVideoIsStillRequested) {
    InitializeAndLoad(true);
    ads->ShowRewardedAd();
    const auto watched = ads->rewardedAd;
    sdk.EarnReward();
    engine.Tick(0.0f);
    EXPECT_EQ(GoogleAdMobController::onRewardComplete.subscriberCount(), 0);
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Rewarded), 2);
    EXPECT_NE(ads->rewardedAd.get(), watched.get());
    EXPECT_EQ(sdk.showing().get(), watched.get()) << "the watched video stays until the player closes it";
    sdk.CloseShowing();
    engine.Tick(0.0f);
    EXPECT_FALSE(watched);
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Rewarded), 1);
}

TEST_F(GoogleAdMobControllerTest, ARewardFromAnotherThreadIsDeliveredOnTheMainLoop) {
    auto& garage = Screen("Garage", {{RewardedVideoType::MoreCoins, 500}});
    InitializeAndLoad(true);
    ads->ShowRewardedAd();
    sdk.EarnRewardFromAnotherThread();
    EXPECT_EQ(garage.calls, 0);
    engine.Tick(0.0f);
    EXPECT_EQ(garage.calls, 1);
    EXPECT_EQ(garage.calledOn, std::this_thread::get_id());
    EXPECT_EQ(garage.coins, 500);
}

TEST_F(GoogleAdMobControllerTest, AVideoClosedBeforeItsRewardGrantsNothing) {
    auto& garage = Screen("Garage", {{RewardedVideoType::MoreCoins, 500}});
    InitializeAndLoad(true);
    ads->ShowRewardedAd();
    sdk.CloseShowing();
    engine.Run(10, 1.0f);
    EXPECT_EQ(garage.calls, 0);
}

TEST_F(GoogleAdMobControllerTest, AtMostOneStandardBannerAndTheHandleOutlivesDestroy) {
    InitializeAndLoad(true);
    ads->ShowBanner(AdSize::Banner(), AdPosition::Bottom);
    ads->ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Banner), 1);
    ads->DestroyBannerAd();
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Banner), 0);
    ads->DestroyBannerAd();  // again: harmless
    ads->ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
    sdk.CompleteLoads();
    EXPECT_EQ(sdk.visibleBanners().size(), 1u);
    ads->DestroyInterstitialAd();
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Interstitial), 0);
}

TEST_F(GoogleAdMobControllerTest, TheFirstFacadeLivesThroughSceneChangesAndLaterOnesGo) {
    SceneManager::RegisterScene("Next",
                                [](Scene&) { GameObject::Create("Ads again").AddComponent<GoogleAdMobController>(); });
    SceneManager::LoadScene("Next");
    engine.Tick(0.0f);
    engine.Tick(0.0f);
    EXPECT_EQ(GoogleAdMobController::AdUtility.get(), ads);
    EXPECT_EQ(GameObject::FindObjectsOfType<GoogleAdMobController>().size(), 1u);
    EXPECT_EQ(GameObject::Find("Ads again"), nullptr);
}

TEST(GoogleAdMobControllerLifetimeTest, StaticStateEndsWithTheFacade) {
    {
        Engine engine;
        auto& ads = GameObject::Create("Ads").AddComponent<GoogleAdMobController>();
        ads.Initialize(true);
        AdsSdk::Current().CompleteLoads();
        engine.Tick(0.0f);
        EXPECT_TRUE(GoogleAdMobController::IsInitialized());
    }
    EXPECT_FALSE(GoogleAdMobController::AdUtility);
    EXPECT_FALSE(GoogleAdMobController::IsInitialized());
}

}  // namespace

// One failed load or one video closed early must not end rewarded videos for the launch.
TEST_F(GoogleAdMobControllerTest, AfterAFailedLoadOrAnEarlyCloseTheNextShowLoadsAndShowsAgain) {
    auto& garage = Screen("Garage", {{RewardedVideoType::MoreCoins, 500}});
    ads->Initialize(true);
    sdk.CompleteLoads();
    engine.Tick(0.0f);
    sdk.FailNextLoads(3);  // the banner, the interstitial and the video
    sdk.CompleteLoads();
    ASSERT_EQ(ads->rewardedAd->state(), AdsSdkAd::State::FailedToLoad);

    const int loadsBefore = LoadsOf(AdsSdkAd::Kind::Rewarded);
    ads->ShowRewardedAd();  // a failed video is replaced by a fresh load
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Rewarded), loadsBefore + 1);
    sdk.CompleteLoads();
    ads->ShowRewardedAd();
    ASSERT_TRUE(sdk.showing());

    sdk.CloseShowing();  // closed before its reward
    engine.Tick(0.0f);
    sdk.CompleteLoads();
    ads->ShowRewardedAd();
    ASSERT_TRUE(sdk.showing());
    sdk.EarnReward();
    engine.Tick(0.0f);
    EXPECT_EQ(garage.calls, 1);
}
