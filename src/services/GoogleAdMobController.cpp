#include "services/GoogleAdMobController.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "services/AdmobBigBannerAd.h"

using engine::AdPosition;
using engine::AdSize;
using engine::AdsSdk;
using engine::Log;

namespace {

// Lets an ad go. One on screen stays until the player closes it, so the overlay does not
// vanish under the player's finger when its replacement is requested.
void Release(engine::AdsSdkAd* ad) {
    if (!ad || ad->destroyed()) return;
    if (ad->state() == engine::AdsSdkAd::State::Showing) {
        engine::Handle<engine::AdsSdkAd> handle(ad);
        ad->onAdClosed.Subscribe([handle] {
            if (handle) handle->Destroy();
        });
        return;
    }
    ad->Destroy();
}

}  // namespace

void GoogleAdMobController::MainLoopQueue::Post(std::function<void()> call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
    posted.store(true, std::memory_order_release);
}

std::vector<std::function<void()>> GoogleAdMobController::MainLoopQueue::Take() {
    if (!posted.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex);
    posted.store(false, std::memory_order_relaxed);
    return std::exchange(calls, {});
}

void GoogleAdMobController::Awake() {
    if (AdUtility && AdUtility.get() != this) {
        Destroy(gameObject());
        return;
    }
    AdUtility = this;
    DontDestroyOnLoad(gameObject());
    if (PlacementsDrawn()) AdsSdk::Current().previewPlacements = true;
}

bool GoogleAdMobController::PlacementsDrawn() {
    // A tester's setting draws the ad places as frames, as --ads-preview does.
    return AdsSdk::Current().previewPlacements || engine::PrefStore::Instance().GetInt(Constant::AdsPreview, 0) == 1;
}

void GoogleAdMobController::OnDestroy() {
    if (AdUtility.get() != this) return;
    AdUtility.Reset();
    isInitialized = false;
}

void GoogleAdMobController::Update() {
    for (auto& call : mainLoop_->Take()) call();
}

void GoogleAdMobController::Initialize(bool consent) {
    consentStatus = consent;
    AdsSdk& sdk = AdsSdk::Current();
    sdk.mediationConsent(consent);
    sdk.pauseAppWhileAdShowing(true);
    sdk.requestConfiguration(engine::AdRequestConfiguration{});
    std::weak_ptr<MainLoopQueue> queue = mainLoop_;
    sdk.Initialize([queue, this] {
        if (auto q = queue.lock()) q->Post([this] { OnInitializationComplete(); });
    });
    if (AdmobBigBannerAd* bigBanner = AdmobBigBannerAd::Instance()) {
        bigBanner->m_consent = consent;
    } else {
        Log::Warning("Ads: no large banner component to pass the consent to");
    }
}

void GoogleAdMobController::OnInitializationComplete() {
    isInitialized = true;
    ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

engine::AdRequest GoogleAdMobController::CreateAdRequest() const {
    engine::AdRequest request;
    request.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    request.keywords = {RequestKeyword};
    request.tagForChildDirectedTreatment = false;
    request.extras["color_bg"] = "9B30FF";
    if (!consentStatus) request.extras["npa"] = "1";
    return request;
}

void GoogleAdMobController::ShowBanner(AdSize adSize, AdPosition adPosition) {
    if (bannerView) bannerView->Destroy();
    bannerView = AdsSdk::Current().CreateBanner(BannerID, adSize, adPosition);
    bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::DestroyBannerAd() {
    // The handle is kept: the next ShowBanner destroys it again, which does nothing.
    if (bannerView) bannerView->Destroy();
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    Release(interstitialAd.get());
    interstitialAd = AdsSdk::Current().CreateInterstitial(InterstitialID);
    interstitialAd->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->loaded()) {
        interstitialAd->Show();
    } else {
        Log::Info("Interstitial ad is not ready yet");
        RequestAndLoadInterstitialAd();
    }
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    Log::Info("Requesting Rewarded Ad.");
    // One rewarded video at a time: the one being replaced goes.
    Release(rewardedAd.get());
    rewardedAd = AdsSdk::Current().CreateRewardedAd(RewardedID);
    std::weak_ptr<MainLoopQueue> queue = mainLoop_;
    engine::Handle<engine::AdsSdkRewardedAd> video = rewardedAd;
    // The SDK may pay out from its own thread; subscribers touch progress and the interface,
    // so the reward waits for the main loop.
    rewardedAd->onUserEarnedReward.Subscribe([queue, this, video](const engine::AdReward&) {
        if (auto q = queue.lock()) q->Post([this, video] { OnUserEarnedReward(video); });
    });
    // Closed before its reward: the request ends unpaid, and the next video is made ready
    // now, as after a reward.
    rewardedAd->onAdClosed.Subscribe([queue, this, video] {
        if (!video || video->rewardEarned()) return;
        if (auto q = queue.lock())
            q->Post([this, video] {
                CancelPendingRequest("its video was closed before the reward");
                if (video && rewardedAd.get() == video.get()) RequestAndLoadRewardedAd();
            });
    });
    rewardedAd->onAdFailedToShow.Subscribe([queue, this](const engine::AdError& error) {
        const std::string why = "its video failed to show: " + error.message;
        if (auto q = queue.lock()) q->Post([this, why] { CancelPendingRequest(why.c_str()); });
    });
    rewardedAd->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::OnUserEarnedReward(engine::Handle<engine::AdsSdkRewardedAd> video) {
    const int request = std::exchange(pendingRequest_, 0);
    if (request == 0) Log::Info("Ads: a reward earned with no request outstanding pays nobody");
    if (request != 0 && onRewardComplete.subscriberCount() > 0) onRewardComplete.Raise(request);
    // The card has done its job once it has paid.
    if (video && AdsSdk::Current().showing().get() == video.get()) AdsSdk::Current().CloseShowing();
    RequestAndLoadRewardedAd();
}

void GoogleAdMobController::CancelPendingRequest(const char* why) {
    const int request = std::exchange(pendingRequest_, 0);
    if (request == 0) return;
    Log::Info("Ads: rewarded request " + std::to_string(request) + " ends unpaid: " + why);
    onRewardCancelled.Raise(request);
}

bool GoogleAdMobController::RewardedVideoReady() const {
    return rewardedAd && rewardedAd->loaded() && !AdsSdk::Current().showing();
}

int GoogleAdMobController::ShowRewardedAd(std::string pays) {
    if (RewardedVideoReady()) {
        // A request still outstanding here was never shown to the player: it ends now.
        CancelPendingRequest("another request replaced it");
        pendingRequest_ = ++lastRequest_;
        rewardedAd->offer = std::move(pays);
        rewardedAd->Show();
        return lastRequest_;
    }
    // One still loading is left to finish; one that failed or has been shown can never play
    // again and is replaced, or every later ask would find nothing.
    Log::Info("Rewarded ad is not ready yet.");
    if (!rewardedAd || !rewardedAd->loading()) RequestAndLoadRewardedAd();
    return 0;
}
