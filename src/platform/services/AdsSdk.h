#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/services/AdsSdkAd.h"
#include "platform/services/AdsSdkBanner.h"
#include "platform/services/AdsSdkInterstitial.h"
#include "platform/services/AdsSdkRewardedAd.h"
#include "platform/services/AdsSdkTypes.h"

namespace engine {

class DrawList2D;

// A simulated mobile ads SDK, one per engine. Initialisation and loads complete after short
// delays of real time (so they go on while the game is paused), counted on the engine clock.
// There is no ad network on a desktop, so by default banners are not drawn and an
// interstitial closes as soon as it opens (each placement still runs and logs, so a real SDK
// can take them over); with previewPlacements both are drawn as labelled frames with a close
// button. A rewarded video is always an honest card: what it pays, a countdown, a close
// button. Everything the player would do, and the failures a network would cause, can be
// driven by hand, which is how tests use it.
class AdsSdk final : public EngineSystem {
public:
    using Kind = AdsSdkAd::Kind;

    AdsSdk();
    ~AdsSdk() override;

    // The SDK of the current engine.
    static AdsSdk& Current();

    // Global set-up.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    // The data-protection consent flag handed to the mediation partner; absent until set.
    std::optional<bool> mediationConsent() const { return mediationConsent_; }
    void mediationConsent(bool consent);
    // Whether the app pauses while a full-screen ad is up (honoured where the platform can).
    bool pauseAppWhileAdShowing() const { return pauseAppWhileAdShowing_; }
    void pauseAppWhileAdShowing(bool value) { pauseAppWhileAdShowing_ = value; }
    const AdRequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    void requestConfiguration(AdRequestConfiguration configuration) {
        requestConfiguration_ = std::move(configuration);
    }

    // Ad objects; the SDK owns them until they are destroyed.
    Handle<AdsSdkBanner> CreateBanner(std::string adUnitId, AdSize size, AdPosition position);
    // A banner whose top-left corner sits at (x, y) density-independent units.
    Handle<AdsSdkBanner> CreateBanner(std::string adUnitId, AdSize size, int x, int y);
    Handle<AdsSdkInterstitial> CreateInterstitial(std::string adUnitId);
    Handle<AdsSdkRewardedAd> CreateRewardedAd(std::string adUnitId);

    // What is on screen.
    Handle<AdsSdkAd> showing() const { return showing_; }
    std::vector<Handle<AdsSdkBanner>> visibleBanners() const;
    // Ads of a kind not yet destroyed.
    int liveCount(Kind kind) const;
    const AdScreen& screen() const { return screen_; }
    void screen(AdScreen value) { screen_ = value; }
    // A banner's place on the screen in pixels.
    AdRect BannerRect(const AdsSdkBanner& banner) const;

    // The close button of the full-screen overlay, in pixels: the rewarded card's corner, or
    // the screen's top-right corner for an interstitial.
    AdRect closeButtonRect() const;
    // The rewarded card's panel, centred on the screen.
    AdRect cardRect() const;
    // A banner frame's close button (drawn with previewPlacements).
    AdRect BannerCloseRect(const AdsSdkBanner& banner) const;
    // Paints what is on screen: the rewarded card, and with previewPlacements the banners and
    // the interstitial as frames. Texts go to `captions` for a painter that has a font.
    void Draw(DrawList2D& list, std::vector<AdCaption>* captions = nullptr) const;
    // A tap in pixels. While an overlay is up it takes every tap, and one on its close button
    // closes it; a drawn banner takes the taps on it, and its close button hides it. True
    // when the ads took the tap.
    bool Tap(int x, int y);
    // The whole seconds left until the rewarded video on screen pays (0 once paid).
    int rewardSecondsLeft() const;

    // The player's part. Closing the overlay raises onAdClosed. A rewarded video pays once it
    // has played for rewardedDuration real seconds, or at once through EarnReward.
    void CloseShowing();
    void EarnReward();

    // Draws banner and interstitial placements as frames so their places can be checked.
    bool previewPlacements = false;

    // Simulation settings, real seconds.
    float initDelay = 0.25f;
    float loadDelay = 0.5f;
    float rewardedDuration = 5.0f;

    // Controls for tests and the debug overlay.
    // The next `count` loads to complete fail with the error.
    void FailNextLoads(int count, AdError error = {3, "No fill"});
    // Completes initialisation and every pending load now.
    void CompleteLoads();
    // Pays the showing rewarded video from a thread of its own, as some SDKs do, and waits
    // for that thread to finish.
    void EarnRewardFromAnotherThread();

    // Every load asked of the SDK, in order.
    struct LoadRecord {
        Kind kind;
        std::string adUnitId;
        AdRequest request;
    };
    const std::vector<LoadRecord>& loads() const { return loads_; }

    int order() const override { return 50; }
    // Advances loads and the rewarded countdown; the back key pressed over an overlay that
    // was up before this frame closes it (a rewarded video without its reward).
    void Update() override;
    void EndOfFrame() override;

private:
    friend class AdsSdkAd;

    template <class T, class... Args>
    Handle<T> Adopt(Args&&... args);
    void NoteLoad(AdsSdkAd& ad);
    void NoteShown(AdsSdkAd& ad);
    void NoteDestroyed(AdsSdkAd& ad);
    void Advance(double seconds);
    AdsSdkRewardedAd* ShowingRewarded(const char* what);
    void Sweep();

    std::vector<std::unique_ptr<AdsSdkAd>> ads_;
    Handle<AdsSdkAd> showing_;
    double showingFor_ = 0.0;
    bool showingSeenAFrame_ = false;  // the overlay was up when this frame began
    std::vector<LoadRecord> loads_;
    AdScreen screen_;

    bool initialized_ = false;
    bool initializing_ = false;
    double initRemaining_ = 0.0;
    std::vector<std::function<void()>> initCallbacks_;
    std::optional<bool> mediationConsent_;
    bool pauseAppWhileAdShowing_ = false;
    AdRequestConfiguration requestConfiguration_;

    int failuresLeft_ = 0;
    AdError failure_;
    int advancing_ = 0;
    bool sweepDue_ = false;      // an ad was destroyed since the last sweep
    bool loadsPending_ = false;  // some ad may still be loading
};

}  // namespace engine
