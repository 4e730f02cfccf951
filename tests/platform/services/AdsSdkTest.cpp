/*
 * Takes the simulated ad SDK through the life of its banners, interstitials and rewarded videos:
 * create, load, show, earn, close and destroy. LoadAd only starts a load; it ends when engine
 * ticks have covered loadDelay or when CompleteLoads is called, and the outcome arrives through
 * the ad's events. A full-screen ad must be loaded before Show, and no other may be on screen.
 * Delays, screen size, the preview switch and the ad being shown live in the one SDK object that
 * the fixture gets from Current.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/services/AdsSdk.h"

using namespace engine;

namespace {

struct AdsSdkTest : ::testing::Test {
    Engine engine;
    // Declared after engine, so Current is called once the engine has been constructed.
    AdsSdk& sdk = AdsSdk::Current();

    AdRequest RequestWith(std::string key, std::string value) {
        AdRequest r;
        r.extras[key] = value;
        return r;
    }
    // Gives an ad that is ready to show without passing any time. CompleteLoads ends the other
    // pending loads as well, so a banner a test started earlier arrives with it.
    Handle<AdsSdkInterstitial> LoadedInterstitial() {
        auto ad = sdk.CreateInterstitial("inter");
        ad->LoadAd({});
        sdk.CompleteLoads();
        return ad;
    }
};

TEST_F(AdsSdkTest, LoadsCompleteAfterTheirDelayOfRealTimeAndKeepTheirRequest) {
    sdk.loadDelay = 0.5f;
    Time::timeScale(0.0001f);  // paused game: ads still load
    auto ad = sdk.CreateInterstitial("inter-1");
    int loadedEvents = 0;
    ad->onAdLoaded.Subscribe([&] { ++loadedEvents; });
    ad->LoadAd(RequestWith("npa", "1"));
    // Two ticks of 0.3 s straddle the 0.5 s delay: still loading at 0.3 s, done at 0.6 s. Scaled
    // time has moved by a mere 0.00006 s by then, so only real time can have completed the load.
    engine.Tick(0.3f);
    EXPECT_TRUE(ad->loading());
    EXPECT_EQ(loadedEvents, 0);
    engine.Tick(0.3f);
    EXPECT_TRUE(ad->loaded());
    EXPECT_EQ(loadedEvents, 1);
    engine.Tick(1.0f);
    EXPECT_EQ(loadedEvents, 1) << "a load reports once";
    ASSERT_EQ(sdk.loads().size(), 1u);
    EXPECT_EQ(sdk.loads()[0].adUnitId, "inter-1");
    EXPECT_EQ(sdk.loads()[0].request.Extra("npa"), "1");
    EXPECT_EQ(ad->request()->Extra("npa"), "1");
    Time::timeScale(1.0f);
}

// A load started from another's handler, one completed at once from a handler, and one
// started after a long quiet spell each complete in their turn.
TEST_F(AdsSdkTest, LoadsStartedOrCompletedFromHandlersAndAfterAQuietSpellComplete) {
    sdk.loadDelay = 0.5f;
    auto first = sdk.CreateInterstitial("first");
    auto chained = sdk.CreateInterstitial("chained");
    auto hurried = sdk.CreateInterstitial("hurried");
    auto late = sdk.CreateRewardedAd("late");
    first->onAdLoaded.Subscribe([&] { chained->LoadAd({}); });
    // This runs inside the completion of a load and completes others, so the pass over pending
    // loads has to cope with the list changing while it is being walked.
    chained->onAdLoaded.Subscribe([&] { sdk.CompleteLoads(); });
    first->LoadAd({});
    engine.Run(2, 0.3f);  // 0.6 s: first is in and has started chained, which that pass moved on
    EXPECT_TRUE(first->loaded());
    EXPECT_TRUE(chained->loading());
    hurried->LoadAd({});  // due at 1.1 s, but chained's handler completes every load at 0.9 s
    engine.Tick(0.3f);
    EXPECT_TRUE(chained->loaded());
    EXPECT_TRUE(hurried->loaded());
    // Five seconds with nothing pending. The delay of late counts from its own LoadAd, so idle
    // time must not be credited to it: it is loading after 0.3 s and loaded after 0.6 s.
    engine.Run(20, 0.25f);
    late->LoadAd({});
    engine.Tick(0.3f);
    EXPECT_TRUE(late->loading());
    engine.Tick(0.3f);
    EXPECT_TRUE(late->loaded());
}

TEST_F(AdsSdkTest, ForcedFailuresReportTheErrorAndLaterLoadsSucceed) {
    // The forced failure is used up by one load. The same ad object can then load again from its
    // failed state, without being created anew.
    sdk.FailNextLoads(1, AdError{3, "No fill"});
    auto ad = sdk.CreateRewardedAd("rv");
    std::string failure;
    ad->onAdFailedToLoad.Subscribe([&](const AdError& e) { failure = e.message; });
    ad->LoadAd({});
    sdk.CompleteLoads();
    EXPECT_EQ(ad->state(), AdsSdkAd::State::FailedToLoad);
    EXPECT_EQ(failure, "No fill");
    ad->LoadAd({});
    sdk.CompleteLoads();
    EXPECT_TRUE(ad->loaded());
}

TEST_F(AdsSdkTest, AnInterstitialIsAnOverlayShownOnceAndClosedByThePlayer) {
    sdk.previewPlacements = true;
    auto ad = LoadedInterstitial();
    int opened = 0, closed = 0, failedToShow = 0;
    ad->onAdOpening.Subscribe([&] { ++opened; });
    ad->onAdClosed.Subscribe([&] { ++closed; });
    ad->onAdFailedToShow.Subscribe([&](const AdError&) { ++failedToShow; });
    // With previews on, the interstitial stays up after Show until something closes it, which lets
    // the test try a second Show both during and after its time on screen. Both are refused
    // through onAdFailedToShow, and neither adds to opened.
    ad->Show();
    EXPECT_EQ(sdk.showing().get(), ad.get());
    EXPECT_FALSE(ad->loaded()) << "a shown interstitial is used up";
    ad->Show();
    EXPECT_EQ(failedToShow, 1);
    sdk.CloseShowing();
    EXPECT_FALSE(sdk.showing());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    ad->Show();
    EXPECT_EQ(failedToShow, 2) << "cannot be shown again after closing";

    LogCapture log;
    sdk.CloseShowing();
    EXPECT_EQ(log.Count("close with no ad on screen", LogLevel::Warning), 1);
}

// Nothing on a desktop can fill a banner or an interstitial: the placements run and log, and
// nothing is drawn over the game unless the places are previewed.
TEST_F(AdsSdkTest, ByDefaultBannersAreNotDrawnAndAnInterstitialClosesAsItOpens) {
    auto banner = sdk.CreateBanner("b", AdSize::SmartBanner(), AdPosition::Top);
    banner->LoadAd({});
    auto ad = LoadedInterstitial();
    int opened = 0, closed = 0;
    ad->onAdOpening.Subscribe([&] { ++opened; });
    ad->onAdClosed.Subscribe([&] { ++closed; });
    LogCapture log;
    ad->Show();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(sdk.showing());
    EXPECT_EQ(log.Count("Ads: showing interstitial 'inter'"), 1);
    EXPECT_EQ(log.Count("not drawn"), 1);
    EXPECT_TRUE(banner->visible()) << "placed, as far as the game can tell";
    // Being visible and being drawn are separate: the banner counts as placed, yet it adds no
    // quads and takes no taps, so input still reaches the game.
    DrawList2D list;
    sdk.Draw(list);
    EXPECT_TRUE(list.quads().empty());
    EXPECT_FALSE(sdk.Tap(10, 10));
}

TEST_F(AdsSdkTest, PreviewedPlacementsAreLabelledFramesWithACloseButton) {
    sdk.previewPlacements = true;
    sdk.screen({1080, 1920, 480.0f});
    auto banner = sdk.CreateBanner("b", AdSize::Banner(), AdPosition::Top);
    banner->LoadAd({});
    auto ad = LoadedInterstitial();
    DrawList2D list;
    std::vector<AdCaption> captions;
    sdk.Draw(list, &captions);
    ASSERT_FALSE(list.quads().empty());
    // Three pixels a unit make the 320 x 50 banner 960 x 150 pixels; centred, it starts at (1080 -
    // 960) / 2 = 60.
    EXPECT_EQ(list.quads()[0].position, Vector2(60, 0));
    EXPECT_EQ(list.quads()[0].size, Vector2(960, 150));
    // The interstitial is loaded but not yet shown, so both captions belong to the banner.
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0].text, "AD");
    EXPECT_EQ(captions[1].text, "banner ad placement");
    EXPECT_TRUE(sdk.Tap(500, 50)) << "the banner takes taps on it";
    EXPECT_FALSE(sdk.Tap(500, 500)) << "no overlay: the tap belongs to the game";

    ad->Show();
    list.Clear();
    captions.clear();
    sdk.Draw(list, &captions);
    bool coversTheScreen = false;
    for (const Quad2D& q : list.quads()) coversTheScreen = coversTheScreen || q.size == Vector2(1080, 1920);
    EXPECT_TRUE(coversTheScreen);
    EXPECT_EQ(captions.back().text, "interstitial ad placement");
    const AdRect close = sdk.closeButtonRect();
    // The button sits in the top right corner, from x = 936 to the edge. While the overlay is up,
    // a tap elsewhere is still taken from the game but closes nothing.
    EXPECT_EQ(close, (AdRect{1080 - 144, 0, 144, 144}));
    EXPECT_TRUE(sdk.Tap(500, 500));
    EXPECT_TRUE(sdk.showing()) << "only the close button closes it";
    EXPECT_TRUE(sdk.Tap(close.x + 10, close.y + 10));
    EXPECT_FALSE(sdk.showing());

    const AdRect bannerClose = sdk.BannerCloseRect(*banner);
    EXPECT_TRUE(sdk.Tap(bannerClose.x + 2, bannerClose.y + 2));
    EXPECT_FALSE(banner->visible()) << "its close button hides it";
}

// Previews are not switched on here: unlike an interstitial, a rewarded video is drawn and stays
// up without them, since the player has to be able to watch it and earn the reward.
TEST_F(AdsSdkTest, ARewardedVideoIsACardThatSaysWhatItPaysAndCountsDown) {
    sdk.rewardedDuration = 3.0f;
    auto ad = sdk.CreateRewardedAd("rv");
    ad->offer = "500 coins";
    ad->LoadAd({});
    sdk.CompleteLoads();
    ad->Show();
    // Draws afresh on each call, so the text follows the countdown. The bar between captions keeps
    // a search from matching across two of them.
    const auto texts = [&] {
        DrawList2D list;
        std::vector<AdCaption> captions;
        sdk.Draw(list, &captions);
        std::string all;
        for (const AdCaption& c : captions) all += c.text + "|";
        return all;
    };
    EXPECT_NE(texts().find("Watch to the end to get 500 coins"), std::string::npos);
    EXPECT_NE(texts().find("Reward in 3 s"), std::string::npos);
    engine.Tick(1.2f);
    // 3.0 - 1.2 leaves 1.8 s, which is rounded up to 2. After 3.2 s the remainder would be
    // negative and is reported as 0.
    EXPECT_EQ(sdk.rewardSecondsLeft(), 2);
    EXPECT_NE(texts().find("Reward in 2 s"), std::string::npos);
    engine.Tick(2.0f);
    EXPECT_TRUE(ad->rewardEarned());
    EXPECT_EQ(sdk.rewardSecondsLeft(), 0);
    EXPECT_NE(texts().find("Reward earned"), std::string::npos);
    const AdRect card = sdk.cardRect(), close = sdk.closeButtonRect();
    EXPECT_TRUE(close.x >= card.x && close.x + close.width <= card.x + card.width) << "the close button is on the card";
}

// The back key (Escape, or a gamepad's B) closes the ad on top, without its reward; the press
// that brought an ad up does not close it again.
TEST_F(AdsSdkTest, TheBackKeyClosesTheAdOnTopWithoutItsReward) {
    for (const bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "pressed as it opens" : "pressed over it");
        auto ad = sdk.CreateRewardedAd("rv");
        int rewards = 0;
        ad->onUserEarnedReward.Subscribe([&](const AdReward&) { ++rewards; });
        ad->LoadAd({});
        sdk.CompleteLoads();
        Input::Reset();
        if (!sameFrame) {
            ad->Show();
            engine.Tick(0.1f);
        }
        // The press begins a new input frame and is seen by the following tick. In the first round
        // the ad opens between the two, so that tick finds both a fresh press and an open ad and
        // must not connect them. In the second round the ad has already been up for a tick.
        Input::BeginFrame();
        Input::SetKey(Key::Escape, true);
        if (sameFrame) ad->Show();
        engine.Tick(0.1f);
        Input::BeginFrame();
        Input::SetKey(Key::Escape, false);
        engine.Tick(0.1f);
        // The loop flag is itself the expected result: the ad opened along with the press is still
        // up, and the one pressed over is gone.
        EXPECT_EQ(static_cast<bool>(sdk.showing()), sameFrame);
        // An ad left on screen would make the next round's Show fail.
        if (sdk.showing()) sdk.CloseShowing();
        EXPECT_EQ(rewards, 0);
    }
    // Key state is static and would otherwise carry over into later tests.
    Input::Reset();
}

TEST_F(AdsSdkTest, OnlyOneFullScreenAdAtATime) {
    sdk.previewPlacements = true;
    auto first = LoadedInterstitial();
    auto second = LoadedInterstitial();
    first->Show();
    int failed = 0;
    second->onAdFailedToShow.Subscribe([&](const AdError&) { ++failed; });
    // The refusal is reported on the ad that asked, and it does not use up that ad's load as a
    // successful Show does.
    second->Show();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(second->loaded()) << "still available for later";
    EXPECT_EQ(sdk.showing().get(), first.get());
}

TEST_F(AdsSdkTest, ARewardedVideoPaysOnceAfterPlayingAndNothingIfClosedEarly) {
    sdk.rewardedDuration = 2.0f;
    auto ad = sdk.CreateRewardedAd("rv");
    int rewards = 0;
    ad->onUserEarnedReward.Subscribe([&](const AdReward&) { ++rewards; });
    ad->LoadAd({});
    sdk.CompleteLoads();
    ad->Show();
    engine.Tick(1.5f);
    EXPECT_EQ(rewards, 0);
    engine.Tick(1.0f);
    EXPECT_EQ(rewards, 1);
    // Once paid, neither further playing time nor an explicit EarnReward may pay again.
    engine.Tick(5.0f);
    sdk.EarnReward();  // already paid: refused
    EXPECT_EQ(rewards, 1);
    sdk.CloseShowing();

    auto early = sdk.CreateRewardedAd("rv");
    int earlyRewards = 0;
    early->onUserEarnedReward.Subscribe([&](const AdReward&) { ++earlyRewards; });
    early->LoadAd({});
    sdk.CompleteLoads();
    early->Show();
    engine.Tick(1.0f);
    // Closed at 1 s of 2. The five seconds that follow would pass the mark if the playing time
    // went on counting after the close.
    sdk.CloseShowing();
    engine.Tick(5.0f);
    EXPECT_EQ(earlyRewards, 0);
}

TEST_F(AdsSdkTest, ARewardedVideoLoadedAgainPaysAgain) {
    sdk.rewardedDuration = 2.0f;
    auto ad = sdk.CreateRewardedAd("rv");
    int rewards = 0;
    ad->onUserEarnedReward.Subscribe([&](const AdReward&) { ++rewards; });
    // Loading and showing again must clear both the paid mark and the time played; a mark kept
    // from the first round would leave rewards at 1 in the second.
    for (int round = 1; round <= 2; ++round) {
        ad->LoadAd({});
        sdk.CompleteLoads();
        ad->Show();
        engine.Tick(2.5f);
        EXPECT_EQ(rewards, round);
        sdk.CloseShowing();
    }
    EXPECT_EQ(ad->loadCount(), 2);
}

TEST_F(AdsSdkTest, TheRewardCanArriveOnAnotherThread) {
    auto ad = sdk.CreateRewardedAd("rv");
    // A default id belongs to no thread. The first check below therefore proves that the handler
    // ran, and the second that it ran on a thread other than the test's. Since caller is read
    // without a lock, the handler must have finished when the SDK call returns.
    std::thread::id caller;
    ad->onUserEarnedReward.Subscribe([&](const AdReward&) { caller = std::this_thread::get_id(); });
    ad->LoadAd({});
    sdk.CompleteLoads();
    ad->Show();
    sdk.EarnRewardFromAnotherThread();
    EXPECT_NE(caller, std::thread::id());
    EXPECT_NE(caller, std::this_thread::get_id());
}

TEST_F(AdsSdkTest, BannersSitWhereTheirPositionSays) {
    sdk.screen({1080, 1920, 480.0f});  // 360 x 640 units, three pixels a unit
    struct Case {
        AdSize size;
        AdPosition position;
        AdRect expected;
    };
    // Pixel rectangles at three pixels a unit. Right-aligned, a 960 wide banner starts at 1080 -
    // 960 = 120; at the bottom, a 150 high one starts at 1920 - 150 = 1770. The 900 x 750
    // rectangle is centred at (1080 - 900) / 2 = 90 and (1920 - 750) / 2 = 585. A smart banner
    // takes the full width.
    const Case cases[] = {
        {AdSize::Banner(), AdPosition::Top, {60, 0, 960, 150}},
        {AdSize::Banner(), AdPosition::Bottom, {60, 1770, 960, 150}},
        {AdSize::Banner(), AdPosition::TopRight, {120, 0, 960, 150}},
        {AdSize::Banner(), AdPosition::BottomLeft, {0, 1770, 960, 150}},
        {AdSize::MediumRectangle(), AdPosition::Center, {90, 585, 900, 750}},
        {AdSize::SmartBanner(), AdPosition::Top, {0, 0, 1080, 150}},
    };
    for (const Case& c : cases) {
        auto banner = sdk.CreateBanner("b", c.size, c.position);
        EXPECT_EQ(banner->rect(), c.expected) << static_cast<int>(c.position);
        banner->Destroy();
    }
    // A custom position is given in units from the top left corner, so it is scaled by three just
    // as the size is.
    auto custom = sdk.CreateBanner("b", AdSize{100, 200}, 10, 20);
    EXPECT_EQ(custom->rect(), (AdRect{30, 60, 300, 600}));
}

TEST_F(AdsSdkTest, BannersAreVisibleOnceLoadedUntilHiddenOrDestroyed) {
    auto banner = sdk.CreateBanner("b", AdSize::Banner(), AdPosition::Top);
    banner->LoadAd({});
    EXPECT_TRUE(sdk.visibleBanners().empty());
    // Loading alone puts a banner on screen; Show is needed only to undo Hide.
    sdk.CompleteLoads();
    ASSERT_EQ(sdk.visibleBanners().size(), 1u);
    banner->Hide();
    EXPECT_TRUE(sdk.visibleBanners().empty());
    banner->Show();
    EXPECT_EQ(sdk.visibleBanners().size(), 1u);
    banner->Destroy();
    EXPECT_TRUE(sdk.visibleBanners().empty());
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Banner), 0);
    // Destroy removes the banner from the counts at once, but the object lasts until the frame
    // ends. A tick of zero length gets there without moving time.
    engine.Tick(0.0f);
    EXPECT_FALSE(banner) << "released at the end of the frame";
}

TEST_F(AdsSdkTest, ADestroyedAdCallsNoHandlerAndLeavesTheScreen) {
    auto loading = sdk.CreateInterstitial("i");
    int loaded = 0;
    loading->onAdLoaded.Subscribe([&] { ++loaded; });
    loading->LoadAd({});
    // Destroyed with its load still pending, so CompleteLoads has to pass over it and raise no
    // event.
    loading->Destroy();
    sdk.CompleteLoads();
    EXPECT_EQ(loaded, 0);

    auto shown = LoadedInterstitial();
    shown->Show();
    shown->Destroy();
    EXPECT_FALSE(sdk.showing());
    LogCapture log;
    // No frame has ended since Destroy, so the handle still reaches the object, and the call ends
    // in a warning.
    shown->LoadAd({});
    EXPECT_EQ(log.Count("destroyed", LogLevel::Warning), 1);
}

TEST_F(AdsSdkTest, InitialisationReportsCompletionAfterItsDelay) {
    sdk.initDelay = 0.25f;
    int completions = 0;
    sdk.Initialize([&] { ++completions; });
    EXPECT_FALSE(sdk.initialized());
    engine.Tick(0.1f);
    EXPECT_EQ(completions, 0);
    engine.Tick(0.2f);
    EXPECT_TRUE(sdk.initialized());
    EXPECT_EQ(completions, 1);
    // A repeated call does not wait for initDelay again: its callback has run by the end of a tick
    // of zero length.
    sdk.Initialize([&] { ++completions; });
    engine.Tick(0.0f);
    EXPECT_EQ(completions, 2);
}

}  // namespace
