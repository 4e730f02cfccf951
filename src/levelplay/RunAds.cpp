/*
 * Requests rewarded videos for the HUD and pays out when they complete, and shows or hides banners
 * and interstitials. A button handler notes what the video is for, AskForVideo keeps the request
 * number, and RewardedVideoComplete pays only if that number comes back. A number of 0 means that
 * no video is awaited. Subscribe has to come before the first request, or its completion would go
 * unheard.
 */
#include "levelplay/RunAds.h"

#include <string>
#include <vector>

#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "progress/Constant.h"
#include "services/AdmobBigBannerAd.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

}  // namespace

void RunAds::Subscribe(GamePlayHud& hud) {
    rewardSubscription_ =
        GoogleAdMobController::onRewardComplete.Subscribe([self = Handle<GamePlayHud>(hud)](int request) {
            if (GamePlayHud* h = self.get()) h->RewardedVideoComplete(request);
        });
    // Captures `this` directly, so Unsubscribe must run before this object is destroyed. Only the
    // awaited request is cleared; the cancelling of another one leaves it pending.
    cancelSubscription_ = GoogleAdMobController::onRewardCancelled.Subscribe([this](int request) {
        if (request == videoRequest_) videoRequest_ = 0;
    });
    subscribed_ = true;
}

void RunAds::Unsubscribe() {
    // Makes a second call, or one without a Subscribe, harmless: the stored subscriptions are used
    // only while they are live.
    if (subscribed_) {
        GoogleAdMobController::onRewardComplete.Unsubscribe(rewardSubscription_);
        GoogleAdMobController::onRewardCancelled.Unsubscribe(cancelSubscription_);
    }
    subscribed_ = false;
}

void RunAds::WatchVideoPressed(GamePlayHud& hud) {
    hud.rewardedVideoType = RewardedVideoType::DoubleReward;
    AskForVideo(false, "1000 more coins");
}

// A stored 0, which is also the default for a missing key, means locked. Without a loader the list
// is empty.
std::vector<int> RunAds::LockedTrucks() {
    LevelLoader* loader = LevelLoader::Current();
    const int count = loader ? static_cast<int>(loader->PlayerCars.size()) : 0;
    std::vector<int> locked;
    // Truck 0 is everybody's from the start.
    for (int index = 1; index < count; ++index)
        if (Store().GetInt(Constant::CarLockKey(index), 0) == 0) locked.push_back(index);
    return locked;
}

void RunAds::TryFreeTruck(GamePlayHud& hud) {
    hud.rewardedVideoType = RewardedVideoType::TryFreeTruck;
    AskForVideo(false, "a locked truck for one level");
}

void RunAds::ReviveVideoPressed() { AskForVideo(true, "a revive: your truck back, repaired"); }

// Only one request is awaited at a time. A new one overwrites both the number and the revive flag,
// so an earlier video no longer pays. Without an ad controller the number stays 0 and nothing is
// awaited.
void RunAds::AskForVideo(bool revive, const std::string& pays) {
    GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get();
    reviveRequested_ = revive;
    videoRequest_ = ads ? ads->ShowRewardedAd(pays) : 0;
}

void RunAds::RewardedVideoComplete(GamePlayHud& hud, int request) {
    // Only a video this HUD asked for pays, and only once.
    if (request == 0 || request != videoRequest_) return;
    videoRequest_ = 0;
    // Tested before rewardedVideoType, because ReviveVideoPressed doesn't set that type and it may
    // still hold an earlier choice.
    if (reviveRequested_) {
        reviveRequested_ = false;
        hud.onRewardedVideoCompleted();
        return;
    }
    switch (hud.rewardedVideoType) {
        case RewardedVideoType::DoubleReward: {
            if (hud.outcome() != GamePlayHud::Outcome::Won) {
                Log::Info("GamePlayHud: a double reward needs a won level");
                return;
            }
            Constant::AddCoins(1000);
            // Prints the new total with the pauses skipped; the figure has to be read after
            // AddCoins.
            hud.startPrinting(std::to_string(Constant::GetCoins()), true);
            if (Button* b = hud.WatchVideoButton.get()) b->interactable(false);
            break;
        }
        case RewardedVideoType::TryFreeTruck: {
            // Drawn among the locked trucks only, so the video always lends one.
            const std::vector<int> locked = LockedTrucks();
            if (locked.empty())
                Log::Info("GamePlayHud: every truck is owned; there is none to lend");
            else
                Store().SetInt(Constant::TryFreeTruck,
                               locked[static_cast<std::size_t>(Random::Range(0, static_cast<int>(locked.size())))]);
            // Switching the loader off and on runs its OnDisable and OnEnable, which reads
            // TryFreeTruck and spawns the lent truck in the standing level. The key must therefore
            // be stored first. LockedTrucks starts at 1, so a drawn truck passes the loader's test
            // for a value above 0.
            if (LevelLoader* loader = LevelLoader::Current()) {
                loader->gameObject().SetActive(false);
                loader->gameObject().SetActive(true);
            }
            if (Button* b = hud.TryFreeTruckButton.get()) b->interactable(false);
            break;
        }
        case RewardedVideoType::MoreCoins: break;
    }
}

void RunAds::HideBigBanner() {
    if (AdmobBigBannerAd* big = AdmobBigBannerAd::Instance()) big->hideBigBanner();
}

void RunAds::ShowBigBannerRight() {
    if (AdmobBigBannerAd* big = AdmobBigBannerAd::Instance()) big->showBigBanner(BigBannerPosition::Right);
}

// Without an ad controller this does nothing, so callers need no check of their own.
void RunAds::ShowTopBanner() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get())
        ads->ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
}

void RunAds::DestroyTopBanner() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get()) ads->DestroyBannerAd();
}

// Unlike a rewarded video, this keeps no request number and pays nothing.
void RunAds::Interstitial() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get()) ads->ShowInterstitialAd();
}
