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
// rewarded video and the reward-complete event. Lives for the whole run of the app.
class GoogleAdMobController : public engine::Component {
public:
    using OnRewardComplete = engine::Event<>;

    // The one live facade.
    static inline engine::Handle<GoogleAdMobController> AdUtility;
    // True once the SDK has reported that initialisation is complete.
    static inline bool isInitialized = false;
    static bool IsInitialized() { return isInitialized; }
    // Raised once for each reward the player earns, always on the main loop.
    static inline OnRewardComplete onRewardComplete;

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
    void ShowRewardedAd();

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
    void OnUserEarnedReward();

    std::shared_ptr<MainLoopQueue> mainLoop_ = std::make_shared<MainLoopQueue>();
};
