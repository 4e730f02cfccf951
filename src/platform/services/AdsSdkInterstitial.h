#pragma once

#include <utility>

#include "platform/services/AdsSdkAd.h"

namespace engine {

// A full-screen ad shown once: after it has been shown it is no longer loaded.
class AdsSdkInterstitial final : public AdsSdkAd {
public:
    AdsSdkInterstitial(AdsSdk& sdk, std::string adUnitId) : AdsSdkAd(sdk, Kind::Interstitial, std::move(adUnitId)) {}

    void Show() { ShowFullScreen(); }
};

}  // namespace engine
