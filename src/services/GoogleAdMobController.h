#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/services/AdsSdk.h"

// The one way the game reaches the ads SDK: the standard banner, the interstitial, the
// rewarded video and the reward events. Lives for the whole run of the app.
//
// Rewarded videos are asked for by number: ShowRewardedAd answers the request's number (0 when
// no video can be offered now), and the request then ends once, on the main loop, with
// either onRewardComplete or onRewardCancelled carrying that number. A screen grants only
// the number it holds, so one video pays one request, the one that asked.
class GoogleAdMobController : public engine::Component {
public:
    using OnRewardComplete = engine::Event<int>;

    // The one live facade.
    static inline engine::Handle<GoogleAdMobController> AdUtility;
    // True once the SDK has reported that initialisation is complete.
    static inline bool isInitialized = false;
    static bool IsInitialized() { return isInitialized; }
    // Whether banner and interstitial places are drawn (--ads-preview or the tester's
    // setting); layouts leave room for a banner only then.
    static bool PlacementsDrawn();
    // Raised once for each reward the player earns, always on the main loop, with the number
    // of the request it pays.
    static inline OnRewardComplete onRewardComplete;
    // Raised when a request ends unpaid: its video closed early or failed to show.
    static inline engine::Event<int> onRewardCancelled;

    // Settings.
    std::string BannerID = "kestrel-standard-banner";
    std::string InterstitialID = "kestrel-interstitial";
    std::string RewardedID = "kestrel-rewarded-video";
    std::string RequestKeyword = "racing";

    engine::Handle<engine::AdsSdkBanner> bannerView;
    engine::Handle<engine::AdsSdkInterstitial> interstitialAd;
    engine::Handle<engine::AdsSdkRewardedAd> rewardedAd;
    bool consentStatus = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize(bool consent);
    void ShowBanner(engine::AdSize adSize, engine::AdPosition adPosition);
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    // Whether a rewarded video can be shown now.
    bool RewardedVideoReady() const;
    // Shows a rewarded video whose card promises `pays` ("500 coins"); the request's number,
    // or 0 when none is ready (one is then requested).
    int ShowRewardedAd(std::string pays = {});
    // The request a showing video would pay; 0 when none is outstanding.
    int pendingRequest() const { return pendingRequest_; }

    // Every load of the facade is made with a request built here.
    engine::AdRequest CreateAdRequest() const;

private:
    // SDK callbacks may arrive on any thread; they are queued here and run in Update.
    struct MainLoopQueue {
        std::mutex mutex;
        std::vector<std::function<void()>> calls;
        // Set with the first call posted; most frames find nothing and take no lock.
        std::atomic<bool> posted{false};
        void Post(std::function<void()> call);
        std::vector<std::function<void()>> Take();
    };

    void OnInitializationComplete();
    void OnUserEarnedReward(engine::Handle<engine::AdsSdkRewardedAd> video);
    // Ends the outstanding request unpaid, if there is one.
    void CancelPendingRequest(const char* why);

    std::shared_ptr<MainLoopQueue> mainLoop_ = std::make_shared<MainLoopQueue>();
    int pendingRequest_ = 0;
    int lastRequest_ = 0;
};
