/*
 * Checks the ads facade against a simulated SDK that acts only when told to. Initialize starts the
 * SDK, and once that completes, the next tick marks the facade ready and requests a banner, an
 * interstitial and a rewarded video. ShowRewardedAd returns a positive request number, or 0 if
 * nothing could be shown. The reward or the cancellation is broadcast with that number on a later
 * tick, and screens compare it with the one they hold. Tests therefore alternate CompleteLoads,
 * which finishes SDK work, with Tick, which delivers its results.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdsSdk.h"
#include "services/AdmobBigBannerAd.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

// A screen that offers rewarded videos as the game's screens do: it keeps the number of its
// own request and grants only that one.
struct RewardScreen : Component {
    int coinsPerVideo = 0;
    int coins = 0;
    // Counts reward broadcasts heard, including those meant for other screens, so it can rise
    // without coins.
    int calls = 0;
    int cancels = 0;
    // Zero means that no request is open, which is also what a refused Ask leaves here.
    int request = 0;
    std::thread::id calledOn;
    Event<int>::Id paid = 0, cancelled = 0;

    explicit RewardScreen(int coinsPerVideo) : coinsPerVideo(coinsPerVideo) {}
    void Ask() { request = GoogleAdMobController::AdUtility->ShowRewardedAd(std::to_string(coinsPerVideo) + " coins"); }
    void OnEnable() override {
        paid = GoogleAdMobController::onRewardComplete.Subscribe([this](int number) {
            ++calls;
            calledOn = std::this_thread::get_id();
            // An idle screen holds 0, so without the first test a broadcast numbered 0 would match
            // it and pay.
            if (number == 0 || number != request) return;
            // Cleared before paying, so hearing the same number again finds no open request.
            request = 0;
            coins += coinsPerVideo;
        });
        cancelled = GoogleAdMobController::onRewardCancelled.Subscribe([this](int number) {
            if (number != request) return;
            ++cancels;
            request = 0;
        });
    }
    // The events are static and the handlers capture this, so a handler left behind would be
    // called on a screen that no longer exists.
    void OnDisable() override {
        GoogleAdMobController::onRewardComplete.Unsubscribe(paid);
        GoogleAdMobController::onRewardCancelled.Unsubscribe(cancelled);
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
        // This first call completes the initialisation only. The loads do not exist until the tick
        // has delivered that, which is why a second call is needed.
        sdk.CompleteLoads();
        engine.Tick(0.0f);
        sdk.CompleteLoads();
    }
    // Counts requests made since the start, finished or not; liveCount is the one that tells how
    // many ads still exist.
    int LoadsOf(AdsSdkAd::Kind kind) const {
        int n = 0;
        for (auto& load : sdk.loads()) n += load.kind == kind;
        return n;
    }
    RewardScreen& Screen(const char* name, int coinsPerVideo) {
        return GameObject::Create(name).AddComponent<RewardScreen>(coinsPerVideo);
    }
};

TEST_F(GoogleAdMobControllerTest, InitialisationPassesConsentAndFinishesOnTheMainLoop) {
    EXPECT_EQ(GoogleAdMobController::AdUtility.get(), ads);
    ads->Initialize(false);
    EXPECT_EQ(sdk.mediationConsent(), false);
    EXPECT_TRUE(sdk.pauseAppWhileAdShowing());
    EXPECT_FALSE(sdk.requestConfiguration().tagForChildDirectedTreatment.has_value());
    // The consent choice reaches the large banner straight away, without waiting for the SDK to
    // finish.
    EXPECT_FALSE(bigBanner->m_consent);
    sdk.CompleteLoads();
    EXPECT_TRUE(sdk.initialized());
    // The SDK has completed, but its callback is only queued; before the tick neither the flag nor
    // any load may have changed.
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
        // Three loads come from initialisation, then one each from the second interstitial call,
        // ShowBanner and the large banner, which makes six.
        ASSERT_GE(sdk.loads().size(), before + 6);
        for (std::size_t i = before; i < sdk.loads().size(); ++i) {
            const AdRequest& r = sdk.loads()[i].request;
            // The extra must be absent when consent is given, not present with another value.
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
    sdk.previewPlacements = true;
    InitializeAndLoad(true);
    LogCapture log;
    ads->ShowInterstitialAd();
    EXPECT_EQ(sdk.showing().get(), ads->interstitialAd.get());
    sdk.CloseShowing();
    const int loadsBefore = LoadsOf(AdsSdkAd::Kind::Interstitial);
    // The interstitial was used up by the first placement, so this one shows nothing and only
    // requests the next. That is what limits them to every other placement.
    ads->ShowInterstitialAd();
    EXPECT_EQ(log.Count("Interstitial ad is not ready yet"), 1);
    EXPECT_FALSE(sdk.showing());
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Interstitial), loadsBefore + 1);
    sdk.CompleteLoads();
    ads->ShowInterstitialAd();
    EXPECT_TRUE(sdk.showing());
    // Ads already shown are destroyed when replaced and do not pile up.
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Interstitial), 1);
}

TEST_F(GoogleAdMobControllerTest, ARewardedVideoIsOfferedOnlyWhenLoadedAndRequestedWhenMissing) {
    LogCapture log;
    // The call is refused, but it also starts a load, so a later attempt can succeed.
    EXPECT_EQ(ads->ShowRewardedAd(), 0);  // before initialisation: none exists yet
    EXPECT_EQ(log.Count("Rewarded ad is not ready yet."), 1);
    EXPECT_EQ(log.Count("Requesting Rewarded Ad."), 1);
    ASSERT_TRUE(ads->rewardedAd);
    EXPECT_TRUE(ads->rewardedAd->loading());
    EXPECT_FALSE(ads->RewardedVideoReady());
    log.Clear();
    EXPECT_EQ(ads->ShowRewardedAd(), 0);  // still loading: left to finish, not asked again
    EXPECT_EQ(log.Count("Requesting Rewarded Ad."), 0);
    EXPECT_FALSE(sdk.showing());
    sdk.CompleteLoads();
    EXPECT_TRUE(ads->RewardedVideoReady());
    EXPECT_GT(ads->ShowRewardedAd("500 coins"), 0);
    EXPECT_EQ(sdk.showing().get(), ads->rewardedAd.get());
    EXPECT_EQ(ads->rewardedAd->offer, "500 coins");
    // The video is loaded and on screen, and that counts as not ready, so no second request can be
    // opened over it.
    EXPECT_FALSE(ads->RewardedVideoReady()) << "one card at a time";
}

TEST_F(GoogleAdMobControllerTest, OneVideoPaysOneRequestTheOneThatAsked) {
    auto& garage = Screen("Garage", 500);
    auto& hud = Screen("Hud", 1000);
    auto& menu = Screen("Menu", 1000);
    engine.Tick(0.0f);
    InitializeAndLoad(true);

    garage.Ask();
    // Earning the reward only queues it; the tick below broadcasts it to the three screens, and
    // just the garage holds the matching number.
    sdk.EarnReward();
    EXPECT_EQ(garage.calls, 0) << "delivered on the next frame";
    engine.Tick(0.0f);
    EXPECT_EQ(garage.coins, 500);
    EXPECT_EQ(hud.coins + menu.coins, 0);
    EXPECT_FALSE(sdk.showing()) << "the card closes itself once it has paid";

    // The exploit: the menu's video never pays (none ready, then closed early); a later
    // video the garage asked for pays the garage alone.
    menu.Ask();
    EXPECT_EQ(menu.request, 0) << "the next video is still loading";
    sdk.CompleteLoads();
    // This time the video is loaded, so the menu gets a real number, which closing early then
    // cancels.
    menu.Ask();
    sdk.CloseShowing();
    engine.Tick(0.0f);
    EXPECT_EQ(menu.cancels, 1);
    EXPECT_EQ(menu.request, 0);
    sdk.CompleteLoads();
    garage.Ask();
    sdk.EarnReward();
    engine.Tick(0.0f);
    // Two paid videos at 500 each; the menu's cancelled request adds nothing to anyone.
    EXPECT_EQ(garage.coins, 1000);
    EXPECT_EQ(menu.coins, 0);
    EXPECT_EQ(hud.coins, 0);
    EXPECT_LE(sdk.liveCount(AdsSdkAd::Kind::Rewarded), 1);
}

TEST_F(GoogleAdMobControllerTest, ARewardNobodyAskedForPaysNobodyAndTheNextVideoIsRequested) {
    auto& garage = Screen("Garage", 500);
    InitializeAndLoad(true);
    // This handle does not keep the video alive, so it can be used below to see when the old one
    // is gone.
    const auto watched = ads->rewardedAd;
    watched->Show();  // not through the facade: no request
    sdk.EarnReward();
    engine.Tick(0.0f);
    // With no request open the reward is not broadcast at all, rather than sent with number 0.
    EXPECT_EQ(garage.calls, 0);
    // One load from initialisation and one for the replacement of the watched video.
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Rewarded), 2);
    EXPECT_NE(ads->rewardedAd.get(), watched.get());
    EXPECT_FALSE(sdk.showing());
    // The replaced video is released a frame later, and only then does the old handle turn empty.
    engine.Tick(0.0f);
    EXPECT_FALSE(watched);
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Rewarded), 1);
}

TEST_F(GoogleAdMobControllerTest, ARewardFromAnotherThreadIsDeliveredOnTheMainLoop) {
    auto& garage = Screen("Garage", 500);
    InitializeAndLoad(true);
    garage.Ask();
    sdk.EarnRewardFromAnotherThread();
    // The other thread has reported the reward, yet no handler has run; running one there would
    // let it touch scene objects beside the main loop.
    EXPECT_EQ(garage.calls, 0);
    engine.Tick(0.0f);
    EXPECT_EQ(garage.calls, 1);
    // The test's own thread runs the tick, so equal ids show that the handler ran inside it.
    EXPECT_EQ(garage.calledOn, std::this_thread::get_id());
    EXPECT_EQ(garage.coins, 500);
}

TEST_F(GoogleAdMobControllerTest, AVideoClosedBeforeItsRewardGrantsNothingAndEndsItsRequest) {
    auto& garage = Screen("Garage", 500);
    InitializeAndLoad(true);
    garage.Ask();
    EXPECT_EQ(ads->pendingRequest(), garage.request);
    sdk.CloseShowing();
    // Ten frames of a second each leave room for a late reward, which must not come.
    engine.Run(10, 1.0f);
    EXPECT_EQ(garage.calls, 0);
    EXPECT_EQ(garage.cancels, 1);
    EXPECT_EQ(ads->pendingRequest(), 0);
}

TEST_F(GoogleAdMobControllerTest, AtMostOneStandardBannerAndTheHandleOutlivesDestroy) {
    InitializeAndLoad(true);
    // Initialisation has already made a banner, so this call and the next both replace one, and
    // still only one is alive.
    ads->ShowBanner(AdSize::Banner(), AdPosition::Bottom);
    ads->ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Banner), 1);
    ads->DestroyBannerAd();
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Banner), 0);
    ads->DestroyBannerAd();  // again: harmless
    ads->ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
    sdk.CompleteLoads();
    EXPECT_EQ(sdk.visibleBanners().size(), 1u);
    // Destroying the interstitial leaves none alive, since this call does not request a new one.
    ads->DestroyInterstitialAd();
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Interstitial), 0);
}

TEST_F(GoogleAdMobControllerTest, TheFirstFacadeLivesThroughSceneChangesAndLaterOnesGo) {
    SceneManager::RegisterScene("Next",
                                [](Scene&) { GameObject::Create("Ads again").AddComponent<GoogleAdMobController>(); });
    SceneManager::LoadScene("Next");
    engine.Tick(0.0f);
    engine.Tick(0.0f);
    // The first facade survives the scene change with its address unchanged, so the scene's own
    // copy is the one that has to go.
    EXPECT_EQ(GoogleAdMobController::AdUtility.get(), ads);
    EXPECT_EQ(GameObject::FindObjectsOfType<GoogleAdMobController>().size(), 1u);
    EXPECT_EQ(GameObject::Find("Ads again"), nullptr);
}

// A plain test without the fixture, because the engine has to be destroyed inside the body for the
// checks after the block. Static state that outlived it would make the next engine look
// initialised before its SDK had started.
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
    auto& garage = Screen("Garage", 500);
    ads->Initialize(true);
    sdk.CompleteLoads();
    engine.Tick(0.0f);
    // The tick has just requested three ads, so three failures are needed for the video to be
    // among them.
    sdk.FailNextLoads(3);  // the banner, the interstitial and the video
    sdk.CompleteLoads();
    ASSERT_EQ(ads->rewardedAd->state(), AdsSdkAd::State::FailedToLoad);

    const int loadsBefore = LoadsOf(AdsSdkAd::Kind::Rewarded);
    garage.Ask();  // a failed video is replaced by a fresh load
    // The request is refused while the new load runs, so the screen must ask again once it has
    // finished.
    EXPECT_EQ(garage.request, 0);
    EXPECT_EQ(LoadsOf(AdsSdkAd::Kind::Rewarded), loadsBefore + 1);
    sdk.CompleteLoads();
    garage.Ask();
    ASSERT_TRUE(sdk.showing());

    sdk.CloseShowing();  // closed before its reward
    engine.Tick(0.0f);
    // Closing the video early has already led to a new load, so the next Ask succeeds without a
    // refused one in between.
    sdk.CompleteLoads();
    garage.Ask();
    ASSERT_TRUE(sdk.showing());
    sdk.EarnReward();
    engine.Tick(0.0f);
    // Neither the failed load nor the early close was reported as a reward; only the last video
    // was.
    EXPECT_EQ(garage.calls, 1);
}
