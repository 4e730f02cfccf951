#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/services/AdsSdk.h"
#include "services/BigBannerPosition.h"

// The large banner shown beside the gameplay and result dialogs. Lives for the whole run.
class AdmobBigBannerAd : public engine::Component {
public:
    // Screen size in pixels and its density, for the banner's geometry.
    struct ScreenMetrics {
        int widthPixels = 0;
        int heightPixels = 0;
        float dpi = 160.0f;
    };
    // The banner's place and size in density-independent units.
    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Geometry&) const = default;
    };

    static inline engine::Handle<AdmobBigBannerAd> _instance;
    // The live large banner, found among the loaded objects on first use; null (with an
    // error logged) when the scene has none.
    static AdmobBigBannerAd* Instance();

    engine::Handle<engine::AdsSdkBanner> bannerView;
    engine::AdRequest bigBannerView_request;
    bool m_consent = false;
    std::string BigBannerId = "kestrel-large-banner";
    // Where the screen metrics come from; the ads SDK's screen when empty.
    std::function<ScreenMetrics()> ScreenSource;

    void Awake() override;
    void OnDestroy() override;

    void showBigBanner(BigBannerPosition bigBannerPosition);
    void hideBigBanner();

    static Geometry ComputeGeometry(const ScreenMetrics& screen, BigBannerPosition position);

private:
    ScreenMetrics CurrentScreen() const;
};
