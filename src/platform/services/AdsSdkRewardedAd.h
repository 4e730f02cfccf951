#pragma once

#include <string>
#include <utility>

#include "platform/services/AdsSdkAd.h"

namespace engine {

// A full-screen video that pays a reward when watched to the end. The earned-reward handler
// may be called from another thread, as real SDKs do.
class AdsSdkRewardedAd final : public AdsSdkAd {
public:
    AdsSdkRewardedAd(AdsSdk& sdk, std::string adUnitId) : AdsSdkAd(sdk, Kind::Rewarded, std::move(adUnitId)) {}

    void Show() { ShowFullScreen(); }
    bool rewardEarned() const { return rewardEarned_; }
    // What the card says the video pays ("500 coins"); the app sets it before Show.
    std::string offer;

    Event<const AdReward&> onUserEarnedReward;

private:
    friend class AdsSdk;
    bool rewardEarned_ = false;
};

}  // namespace engine
