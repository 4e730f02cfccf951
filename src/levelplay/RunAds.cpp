#include "levelplay/RunAds.h"

#include <string>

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
    cancelSubscription_ = GoogleAdMobController::onRewardCancelled.Subscribe([this](int request) {
        if (request == videoRequest_) videoRequest_ = 0;
    });
    subscribed_ = true;
}

void RunAds::Unsubscribe() {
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

void RunAds::TryFreeTruck(GamePlayHud& hud) {
    hud.rewardedVideoType = RewardedVideoType::TryFreeTruck;
    AskForVideo(false, "a locked truck for one level");
}

void RunAds::ReviveVideoPressed() { AskForVideo(true, "a revive: your truck back, repaired"); }

void RunAds::AskForVideo(bool revive, const std::string& pays) {
    GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get();
    reviveRequested_ = revive;
    videoRequest_ = ads ? ads->ShowRewardedAd(pays) : 0;
}

void RunAds::RewardedVideoComplete(GamePlayHud& hud, int request) {
    // Only a video this HUD asked for pays, and only once.
    if (request == 0 || request != videoRequest_) return;
    videoRequest_ = 0;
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
            hud.startPrinting(std::to_string(Constant::GetCoins()), true);
            if (Button* b = hud.WatchVideoButton.get()) b->interactable(false);
            break;
        }
        case RewardedVideoType::TryFreeTruck: {
            for (int draw = 0; draw < 15; ++draw) {
                const int index = Random::Range(1, 15);
                if (Store().GetInt(Constant::CarLockKey(index), 0) == 0) {
                    Store().SetInt("TryFreeTruck", index);
                    break;
                }
            }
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

void RunAds::ShowTopBanner() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get())
        ads->ShowBanner(AdSize::SmartBanner(), AdPosition::Top);
}

void RunAds::DestroyTopBanner() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get()) ads->DestroyBannerAd();
}

void RunAds::Interstitial() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get()) ads->ShowInterstitialAd();
}
