/*
 * Tests the services that the app sets up around an engine, first through a whole headless run and
 * then by calling AppServices directly. The first test lets a component inside the run record
 * where data goes, and reads the files again once the run is over. The second plays the part of
 * the main loop: each BeginFrame call passes on the screen's size and density, and its result
 * tells whether an ad took the input of that frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/App.h"
#include "platform/app/AppServices.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Overlay2D.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UISystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("kt_app_" + name);
    // Clears what an earlier run left, so that old values cannot satisfy a test. The directory
    // itself is not created here.
    fs::remove_all(dir);
    return dir;
}

// Notes where the running game's services point, writes a value, then asks to leave.
struct Probe : Component {
    // Static, because the component is gone by the time App::Run returns and the test reads these.
    static inline fs::path prefsFile, notificationsFile;
    static inline bool fileAnalytics = false;
    static inline int frames = 0;
    void Update() override {
        prefsFile = PrefStore::Instance().path();
        notificationsFile = NotificationScheduler::Current().path();
        // The pointer form of dynamic_cast gives null for another kind of sink instead of
        // throwing.
        fileAnalytics = dynamic_cast<AnalyticsFileSink*>(&AnalyticsSink::Current()) != nullptr;
        PrefStore::Instance().SetInt("probe", 7);
        // Quits in the third frame only; the test expects exactly 3, so no further update may
        // follow the request.
        if (++frames == 3) DeviceActions::Quit();
    }
};

void RegisterProbe() {
    SceneManager::RegisterScene("probe", [](Scene&) { GameObject::Create("Probe").AddComponent<Probe>(); });
}

TEST(AppServices, HeadlessRunKeepsItsDataInTheDataDirectoryAndLeavesWhenTheDeviceQuits) {
    LogCapture log;
    const fs::path dir = FreshDir("headless");
    Probe::frames = 0;
    // No frame limit: only the device layer's quit ends the run.
    const int code = App::Run({"kestrel-trucks", "--headless", "--scene", "probe", "--data-dir", dir.string()},
                              RegisterProbe, "probe");
    EXPECT_EQ(code, 0) << log.Dump();
    EXPECT_EQ(Probe::frames, 3);
    EXPECT_EQ(Probe::prefsFile, dir / PrefStore::kFileName);
    EXPECT_EQ(Probe::notificationsFile, dir / NotificationScheduler::kFileName);
    EXPECT_TRUE(Probe::fileAnalytics);
    // The device layer's counters outlive the run, so they are cleared for the tests after this
    // one.
    DeviceActions::ResetCounters();

    // The stores were taken down with the run, and the value reached the file.
    EXPECT_TRUE(PrefStore::Instance().path().empty());
    EXPECT_FALSE(PrefStore::Instance().HasKey("probe"));
    // Opened anew from disk: the 7 can only come from what the run saved.
    auto reopened = PrefStore::Open(dir / PrefStore::kFileName);
    EXPECT_EQ(reopened->GetInt("probe"), 7);
}

TEST(AppServices, AdsFollowTheScreenAndTakeTapsWhileAnAdCoversIt) {
    Engine engine;
    AppServices services;
    services.Attach(engine, true);
    Input::Reset();
    AdsSdk& ads = engine.System<AdsSdk>();

    services.BeginFrame(1280, 720, 160.f);
    EXPECT_EQ(ads.screen().widthPixels, 1280);
    services.BeginFrame(800, 600, 240.f);
    EXPECT_EQ(ads.screen().widthPixels, 800);
    EXPECT_EQ(ads.screen().heightPixels, 600);
    EXPECT_FLOAT_EQ(ads.screen().dpi, 240.f);

    // Nothing showing: taps are the interface's.
    Input::SetPointer({100.f, 100.f});
    Input::SetPointerButton(true);
    EXPECT_FALSE(services.BeginFrame(800, 600, 240.f));
    EXPECT_TRUE(engine.System<UISystem>().pollInput);
    // Ends this press, so that the one made over the ad is a new press and not a held button.
    Input::BeginFrame();
    Input::SetPointerButton(false);

    auto ad = ads.CreateRewardedAd("rewarded");
    ad->LoadAd({});
    // Finishes the pending load at once; the ad is shown only after that.
    ads.CompleteLoads();
    ad->Show();
    ASSERT_TRUE(ads.showing());
    EXPECT_TRUE(services.adShowing());

    // The card is the last layer, above the interface: it dims the screen and its texts are
    // set in the interface font.
    const DrawList2D* last = nullptr;
    // Lists are visited in drawing order, so the one left in `last` is on top.
    Overlay2D::ForEach([&](const DrawList2D& list) { last = &list; });
    ASSERT_NE(last, nullptr);
    ASSERT_FALSE(last->quads().empty());
    EXPECT_EQ(last->quads().front().size, Vector2(800.f, 600.f));
    int glyphs = 0;
    // Counts the textured quads, which are the letters; the plain ones carry no texture.
    for (const Quad2D& q : last->quads()) glyphs += q.texture != nullptr;
    EXPECT_GT(glyphs, 40);

    // A tap beside the close button is swallowed; one on it closes the ad.
    Input::BeginFrame();
    // The pointer is still at (100, 100), away from the close button.
    Input::SetPointerButton(true);
    EXPECT_TRUE(services.BeginFrame(800, 600, 240.f));
    EXPECT_FALSE(engine.System<UISystem>().pollInput);
    EXPECT_TRUE(ads.showing());
    Input::BeginFrame();
    Input::SetPointerButton(false);
    const AdRect close = ads.closeButtonRect();
    Input::BeginFrame();
    Input::SetPointer({close.x + close.width * 0.5f, close.y + close.height * 0.5f});
    Input::SetPointerButton(true);
    // The closing tap counts as the ad's too, although the ad is gone afterwards. Otherwise the
    // same tap would also press whatever lies beneath.
    EXPECT_TRUE(services.BeginFrame(800, 600, 240.f));
    EXPECT_FALSE(ads.showing());
    Input::BeginFrame();
    Input::SetPointerButton(false);
    // The interface gets its input back one frame after the close.
    services.BeginFrame(800, 600, 240.f);
    EXPECT_TRUE(engine.System<UISystem>().pollInput);

    const int sources = Overlay2D::sourceCount();
    services.Detach();
    EXPECT_EQ(Overlay2D::sourceCount(), sources - 1);
    Input::Reset();
}

}  // namespace
