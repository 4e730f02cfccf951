#pragma once

#include "platform/services/AdsSdkAd.h"

namespace engine {

// A banner: anchored at a position, or with its top-left corner at a point given in
// density-independent units. It is drawn once loaded, unless hidden.
class AdsSdkBanner final : public AdsSdkAd {
public:
    AdsSdkBanner(AdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);
    AdsSdkBanner(AdsSdk& sdk, std::string adUnitId, AdSize size, int x, int y);

    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }
    // The custom top-left corner in density-independent units (AdPosition::Custom only).
    int x() const { return x_; }
    int y() const { return y_; }

    bool hidden() const { return hidden_; }
    // On screen: loaded, not hidden, not destroyed.
    bool visible() const { return loaded() && !hidden_; }
    void Show() { hidden_ = false; }
    void Hide() { hidden_ = true; }
    // Where it sits on the SDK's screen, in pixels.
    AdRect rect() const;

private:
    AdSize size_;
    AdPosition position_;
    int x_ = 0;
    int y_ = 0;
    bool hidden_ = false;
};

}  // namespace engine
