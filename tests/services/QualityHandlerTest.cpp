/*
 * Checks how a spawned QualityHandler turns a device's memory size into a quality level, sun
 * shadows, camera far clip, lamp state and a low-end flag, and how it fills camera slots in mode
 * 2. The fixture builds a small scene and each handler test overrides the memory size before
 * instantiating, since the handler does its work while being created. Memory override, mode and
 * rig sources and the quality level are static state shared between tests, so they are set before
 * each test and the first three are put back after it.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Device.h"
#include "services/QualityHandler.h"

using namespace engine;

namespace {

struct QualityHandlerTest : ::testing::Test {
    Engine engine;
    Handle<Light> sun;
    Handle<Camera> cam;
    Handle<GameObject> lamp;

    void SetUp() override {
        // Starting from the middle level lets a test see a change in either direction, and makes a
        // 2000 MB device a case of no change.
        QualitySettings::SetQualityLevel(1);
        QualityHandler::modeSource = [] { return 0; };
        QualityHandler::startCamSource = nullptr;
        GameObject& s = GameObject::Create("Sun");
        sun = &s.AddComponent<Light>();
        GameObject& c = GameObject::Create("Cam");
        cam = &c.AddComponent<Camera>();
        lamp = &GameObject::Create("Lamp");
    }
    void TearDown() override {
        Device::systemMemoryOverride(0);
        QualityHandler::modeSource = nullptr;
        // A test's lambda may capture its own locals by reference, as the rig list is below, so it
        // must not stay installed once the test body has ended.
        QualityHandler::startCamSource = nullptr;
    }
    // Creates the handler the way a scene does: fields first, then Awake.
    QualityHandler& Spawn(int memoryMb, std::vector<Handle<Camera>> cameras = {}) {
        Device::systemMemoryOverride(memoryMb);
        // An empty list stands for the fixture's single camera, so a handler with no cameras at
        // all cannot be made through here.
        if (cameras.empty()) cameras = {cam};
        GameObject& go = Instantiate([&](GameObject& root) {
            auto& q = root.AddComponent<QualityHandler>();
            q.lights = {sun};
            q.cameras = cameras;
            q.Pointlights = {lamp};
        });
        return *go.GetComponent<QualityHandler>();
    }
};

TEST_F(QualityHandlerTest, TierFollowsDeviceMemoryAtTheBoundaries) {
    struct Case {
        int memory, level;
        LightShadows shadows;
        float farClip;
        bool lampsOn, lowEnd;
    };
    // Each limit belongs to the tier below it: 1536 MB is still level 0 and 1537 is level 1, 2560
    // is still level 1 and 2561 is level 2.
    const Case cases[] = {
        {512, 0, LightShadows::None, 100.f, false, true},  {1536, 0, LightShadows::None, 100.f, false, true},
        {1537, 1, LightShadows::Hard, 220.f, true, false}, {2560, 1, LightShadows::Hard, 220.f, true, false},
        {2561, 2, LightShadows::Hard, 400.f, true, false}, {16384, 2, LightShadows::Hard, 400.f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory);
        // Sun and lamp start in a state other than the expected one, so a handler that left them
        // alone would fail. For 1537 MB the sun starts at None and must end at Hard.
        sun->shadows(c.shadows == LightShadows::None ? LightShadows::Soft : LightShadows::None);
        lamp->SetActive(!c.lampsOn);
        QualityHandler& q = Spawn(c.memory);
        EXPECT_EQ(q.deviceMem, c.memory);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(sun->shadows(), c.shadows);
        EXPECT_FLOAT_EQ(cam->farClipPlane(), c.farClip);
        EXPECT_EQ(lamp->activeSelf(), c.lampsOn);
        EXPECT_EQ(QualityHandler::isLowEndDevice, c.lowEnd);
    }
}

TEST_F(QualityHandlerTest, QualityLevelIsOnlySetWhenItChanges) {
    int changes = 0;
    const auto id = QualitySettings::levelChanged.Subscribe([&](int) { ++changes; });
    Spawn(2000);  // level 1 already
    EXPECT_EQ(changes, 0);
    // 4000 MB is above 2560, so the level goes from 1 to 2 and raises one event.
    Spawn(4000);
    EXPECT_EQ(changes, 1);
    // The callback refers to the local counter, so it has to be removed before the test returns.
    QualitySettings::levelChanged.Unsubscribe(id);
}

TEST_F(QualityHandlerTest, MissingEntriesAreSkipped) {
    std::vector<Handle<Camera>> cams = {Handle<Camera>(), cam};
    Device::systemMemoryOverride(1000);
    // Built without Spawn because that always fills in the point lights, which must stay empty
    // here. At 1000 MB a listed lamp would be switched off.
    GameObject& go = Instantiate([&](GameObject& root) {
        auto& q = root.AddComponent<QualityHandler>();
        q.lights = {Handle<Light>(), sun};
        q.cameras = cams;
    });
    ASSERT_NE(go.GetComponent<QualityHandler>(), nullptr);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 100.f);
    EXPECT_EQ(sun->shadows(), LightShadows::None);
    EXPECT_TRUE(lamp->activeSelf());  // no point lights given: nothing switched
}

TEST_F(QualityHandlerTest, DeathRaceTakesTheStartRigCamerasIntoSlotsThreeToFive) {
    std::vector<GameObject*> rigs;
    std::vector<Handle<Camera>> rigCams;
    for (int i = 0; i < 3; ++i) {
        GameObject& rig = GameObject::Create("StartCam" + std::to_string(i));
        GameObject& child = rig.CreateChild("Camera");
        rigCams.emplace_back(&child.AddComponent<Camera>());
        rigs.push_back(&rig);
    }
    QualityHandler::modeSource = [] { return 2; };
    QualityHandler::startCamSource = [&] { return rigs; };
    // All six slots begin as the same camera, so any slot that was replaced stands out.
    std::vector<Handle<Camera>> six(6, cam);
    QualityHandler& q = Spawn(3000, six);
    ASSERT_EQ(q.cameras.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(q.cameras[static_cast<std::size_t>(i)] == cam.get());
        EXPECT_TRUE(q.cameras[static_cast<std::size_t>(i) + 3] == rigCams[static_cast<std::size_t>(i)].get());
        // The tier's far clip on the rig cameras shows that it reaches the cameras swapped in, not
        // just those first listed.
        EXPECT_FLOAT_EQ(rigCams[static_cast<std::size_t>(i)]->farClipPlane(), 400.f);
    }
}

TEST_F(QualityHandlerTest, DeathRaceWithTooFewCamerasOrRigsLogsAndCarriesOn) {
    GameObject& rig = GameObject::Create("StartCam0");
    rig.CreateChild("Camera").AddComponent<Camera>();
    GameObject& empty = GameObject::Create("StartCam1");  // no child
    QualityHandler::modeSource = [] { return 2; };
    QualityHandler::startCamSource = [&] { return std::vector<GameObject*>{&rig, &empty}; };
    LogCapture log;
    QualityHandler& q = Spawn(1000, {cam});
    EXPECT_EQ(q.cameras.size(), 6u);
    EXPECT_EQ(log.Count("needs 6", LogLevel::Warning), 1);
    // The first rig fills slot 3. The second has no child and there is no third, which leaves two
    // slots without a camera.
    EXPECT_EQ(log.Count("no camera on its first child", LogLevel::Warning), 2);
    EXPECT_TRUE(q.cameras[3]);
    EXPECT_FALSE(q.cameras[4]);
    EXPECT_FLOAT_EQ(q.cameras[3]->farClipPlane(), 100.f);
    EXPECT_TRUE(QualityHandler::isLowEndDevice);
}

// Valid levels run from 0 to 2, so 7 ends at 2 and -1 at 0, with one warning for each.
TEST(QualitySettingsTest, OutOfRangeLevelIsClampedAndLogged) {
    LogCapture log;
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(QualitySettings::shadowsAllowed());
    EXPECT_EQ(log.Count("does not exist", LogLevel::Warning), 2);
    QualitySettings::SetQualityLevel(2);
    EXPECT_TRUE(QualitySettings::shadowsAllowed());
}

}  // namespace
