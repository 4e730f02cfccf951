/*
 * Places, requests and hides the large banner. showBigBanner takes the metrics from CurrentScreen,
 * has ComputeGeometry turn them into a rectangle, replaces the banner already there and loads the
 * new one. Other code reaches the component through Instance, which searches the scenes while
 * Awake has not yet registered it. m_consent must be set before a show, because the request is
 * built from it at that moment.
 */
#include "services/AdmobBigBannerAd.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using engine::Log;

AdmobBigBannerAd* AdmobBigBannerAd::Instance() {
    if (!_instance) {
        if (auto* found = engine::GameObject::FindObjectOfType<AdmobBigBannerAd>(true)) _instance = found;
    }
    if (!_instance) Log::Error("Ads: no AdmobBigBannerAd in the loaded scenes; the large banner is skipped");
    return _instance.get();
}

void AdmobBigBannerAd::Awake() {
    if (_instance && _instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdmobBigBannerAd::OnDestroy() {
    if (_instance.get() == this) _instance.Reset();
}

AdmobBigBannerAd::ScreenMetrics AdmobBigBannerAd::CurrentScreen() const {
    if (ScreenSource) return ScreenSource();
    const engine::AdScreen& screen = engine::AdsSdk::Current().screen();
    return {screen.widthPixels, screen.heightPixels, screen.dpi};
}

AdmobBigBannerAd::Geometry AdmobBigBannerAd::ComputeGeometry(const ScreenMetrics& screen, BigBannerPosition position) {
    float dpi = screen.dpi;
    // Written as a negated comparison so that NaN, which fails every comparison, is caught along
    // with zero and negative values; infinity needs the second test.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        Log::Error("Ads: screen density " + std::to_string(screen.dpi) + " is not usable; taking 160 dpi");
        dpi = 160.0f;
    }
    // At 160 dpi one unit is one pixel. A 1920 x 1080 screen at 320 dpi has scale 2, so W = 960
    // and H = 540, and the banner is 436 x 360. On the left it sits at x = 48, y = 270 - 180 + 15
    // = 105; on the right at x = 960 - 48 - 436 = 476, y = 0.
    const double scale = dpi / 160.0;
    const int W = static_cast<int>(static_cast<double>(std::max(0, screen.widthPixels)) / scale);
    const int H = static_cast<int>(static_cast<double>(std::max(0, screen.heightPixels)) / scale);
    Geometry g;
    g.width = static_cast<int>(W / 2.2);
    g.height = static_cast<int>(H / 1.5);
    switch (position) {
        case BigBannerPosition::Left:
            g.x = W / 20;
            g.y = H / 2 - g.height / 2 + 15;
            break;
        case BigBannerPosition::Right:
            g.x = W - W / 20 - g.width;
            g.y = 0;
            break;
        default: break;  // an unknown side puts the banner in the corner
    }
    return g;
}

void AdmobBigBannerAd::showBigBanner(BigBannerPosition bigBannerPosition) {
    const Geometry g = ComputeGeometry(CurrentScreen(), bigBannerPosition);
    if (bannerView) {
        bannerView->Destroy();  // also detaches its handlers
        bannerView.Reset();
    }
    bannerView =
        engine::AdsSdk::Current().CreateBanner(BigBannerId, engine::AdSize{g.width, g.height, false}, g.x, g.y);
    // Both handlers are attached before LoadAd, so neither outcome can arrive unheard.
    bannerView->onAdLoaded.Subscribe([] { Log::Info("Ads: large banner loaded"); });
    bannerView->onAdFailedToLoad.Subscribe(
        [](const engine::AdError& error) { Log::Info("Ads: large banner failed to load: " + error.message); });
    engine::AdRequest request;
    // The npa extra asks for non-personalised ads; it is sent unless consent was given.
    if (!m_consent) request.extras["npa"] = "1";
    bigBannerView_request = request;
    bannerView->LoadAd(bigBannerView_request);
}

void AdmobBigBannerAd::hideBigBanner() {
    // The banner is only hidden and its handle kept; the next showBigBanner destroys it.
    if (bannerView) bannerView->Hide();
}
