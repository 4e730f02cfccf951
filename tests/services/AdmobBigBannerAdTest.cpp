/*
 * Checks where the large banner goes and that no more than one exists at a time. ComputeGeometry
 * is tested alone first, turning pixels and density into a size and place in density-independent
 * units. The fixture then runs the component against the simulated ads SDK, where showBigBanner
 * creates and requests a view, CompleteLoads finishes the request and hideBigBanner takes it off
 * the screen. Errors are expected in the log and not as exceptions.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/services/AdsSdk.h"
#include "services/AdmobBigBannerAd.h"

using namespace engine;

namespace {

using Geometry = AdmobBigBannerAd::Geometry;

TEST(AdmobBigBannerGeometryTest, SizeAndPlaceFollowTheScreenInDensityIndependentUnits) {
    struct Case {
        AdmobBigBannerAd::ScreenMetrics screen;
        BigBannerPosition position;
        Geometry expected;
    };
    // Worked for 360 x 640 units: the height is two thirds of 640, cut to 426, and the margin is
    // 18, a twentieth of the width. On the right, x is 360 - 18 - 163 = 179 with y at 0. On the
    // left, x is the margin and y is 320 - 213 + 15 = 122. A position outside the enum keeps the
    // size but falls back to the corner at 0, 0.
    const Case cases[] = {
        // 1080 x 1920 at 480 dpi is 360 x 640 units.
        {{1080, 1920, 480.0f}, BigBannerPosition::Right, {179, 0, 163, 426}},
        {{1080, 1920, 480.0f}, BigBannerPosition::Left, {18, 122, 163, 426}},
        {{1080, 1920, 480.0f}, static_cast<BigBannerPosition>(7), {0, 0, 163, 426}},
        // Landscape at 160 dpi: units are pixels.
        {{1280, 720, 160.0f}, BigBannerPosition::Right, {1280 - 64 - 581, 0, 581, 480}},
        {{1280, 720, 160.0f}, BigBannerPosition::Left, {64, 360 - 240 + 15, 581, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdmobBigBannerAd::ComputeGeometry(c.screen, c.position), c.expected)
            << c.screen.widthPixels << "x" << c.screen.heightPixels << " side " << static_cast<int>(c.position);
}

TEST(AdmobBigBannerGeometryTest, AnUnusableDensityIsLoggedAndTreatedAsTheBaseDensity) {
    LogCapture log;
    // The density is a divisor, so zero cannot be used as it stands; 160 makes one unit one pixel.
    EXPECT_EQ(AdmobBigBannerAd::ComputeGeometry({1280, 720, 0.0f}, BigBannerPosition::Right),
              AdmobBigBannerAd::ComputeGeometry({1280, 720, 160.0f}, BigBannerPosition::Right));
    EXPECT_EQ(log.Count("is not usable", LogLevel::Error), 1);
}

struct AdmobBigBannerAdTest : ::testing::Test {
    Engine engine;
    // Members are initialised in declaration order, so the engine exists before the current SDK is
    // looked up.
    AdsSdk& sdk = AdsSdk::Current();
    AdmobBigBannerAd* banner = nullptr;

    void SetUp() override {
        banner = &GameObject::Create("BigBanner").AddComponent<AdmobBigBannerAd>();
        // The component and the SDK get the same screen, so the units computed by one match the
        // pixels reported by the other.
        banner->ScreenSource = [] { return AdmobBigBannerAd::ScreenMetrics{1080, 1920, 480.0f}; };
        sdk.screen({1080, 1920, 480.0f});
        engine.Tick(0.0f);
    }
};

TEST_F(AdmobBigBannerAdTest, ShowPlacesOneBannerAndHideTakesItOffTheScreen) {
    ASSERT_EQ(AdmobBigBannerAd::Instance(), banner);
    banner->showBigBanner(BigBannerPosition::Right);
    ASSERT_TRUE(banner->bannerView);
    EXPECT_EQ(banner->bannerView->adUnitId(), banner->BigBannerId);
    EXPECT_EQ(banner->bannerView->size(), (AdSize{163, 426, false}));
    EXPECT_EQ(banner->bannerView->position(), AdPosition::Custom);
    EXPECT_EQ(banner->bannerView->x(), 179);
    EXPECT_EQ(banner->bannerView->y(), 0);
    sdk.CompleteLoads();
    ASSERT_EQ(sdk.visibleBanners().size(), 1u);
    // The SDK reports pixels, three to a unit at 480 dpi: 179 x 3 = 537, 163 x 3 = 489 and 426 x 3
    // = 1278.
    EXPECT_EQ(sdk.visibleBanners()[0]->rect(), (AdRect{537, 0, 489, 1278}));

    // Capture starts after the first banner has loaded, so the single loaded line counted below
    // belongs to the second.
    LogCapture log;
    // This copy of the handle still answers for the old view once the component has moved on to a
    // new one.
    auto first = banner->bannerView;
    banner->showBigBanner(BigBannerPosition::Left);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(sdk.liveCount(AdsSdkAd::Kind::Banner), 1);
    sdk.CompleteLoads();
    EXPECT_EQ(log.Count("large banner loaded"), 1) << "the old banner's handlers were detached";
    banner->hideBigBanner();
    EXPECT_TRUE(sdk.visibleBanners().empty());
}

TEST_F(AdmobBigBannerAdTest, LoadFailuresAreOnlyLogged) {
    sdk.FailNextLoads(1, AdError{2, "Network error"});
    LogCapture log;
    banner->showBigBanner(BigBannerPosition::Right);
    sdk.CompleteLoads();
    EXPECT_EQ(log.Count("large banner failed to load: Network error"), 1);
    banner->hideBigBanner();  // nothing on screen: harmless
}

TEST_F(AdmobBigBannerAdTest, WithoutAScreenSourceTheSdkScreenIsUsed) {
    banner->ScreenSource = nullptr;
    sdk.screen({1280, 720, 160.0f});
    banner->showBigBanner(BigBannerPosition::Right);
    EXPECT_EQ(banner->bannerView->size(), (AdSize{581, 480, false}));
}

TEST_F(AdmobBigBannerAdTest, ALaterLargeBannerRemovesItselfAndAMissingOneIsReported) {
    auto& duplicate = GameObject::Create("Another").AddComponent<AdmobBigBannerAd>();
    (void)duplicate;
    engine.Tick(0.0f);
    EXPECT_EQ(GameObject::Find("Another"), nullptr);
    EXPECT_EQ(AdmobBigBannerAd::Instance(), banner);

    Object::Destroy(banner->gameObject());
    // Destruction takes effect during the tick; after it the lookup gives null and logs an error.
    engine.Tick(0.0f);
    LogCapture log;
    EXPECT_EQ(AdmobBigBannerAd::Instance(), nullptr);
    EXPECT_EQ(log.Count("no AdmobBigBannerAd", LogLevel::Error), 1);
}

}  // namespace
