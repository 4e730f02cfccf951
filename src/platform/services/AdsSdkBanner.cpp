/*
 * Sets up banners either at a named anchor or, with AdPosition::Custom, at a point; the pixel
 * rectangle is asked of the SDK on each call, not stored.
 */
#include "platform/services/AdsSdkBanner.h"

#include "platform/services/AdsSdk.h"

namespace engine {

AdsSdkBanner::AdsSdkBanner(AdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : AdsSdkAd(sdk, Kind::Banner, std::move(adUnitId)), size_(size), position_(position) {}

AdsSdkBanner::AdsSdkBanner(AdsSdk& sdk, std::string adUnitId, AdSize size, int x, int y)
    : AdsSdkAd(sdk, Kind::Banner, std::move(adUnitId)), size_(size), position_(AdPosition::Custom), x_(x), y_(y) {}

AdRect AdsSdkBanner::rect() const { return sdk().BannerRect(*this); }

}  // namespace engine
