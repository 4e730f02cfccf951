#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Device.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        Device::SetScreen(1280, 720, 96.f);
        QualitySettings::SetQualityLevel(2);
    }
};

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& a = GameObject::Create("a").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &a);
    GameObject& tagged = GameObject::Create("b");
    tagged.tag("MainCamera");
    auto& b = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &b);
    b.enabled(false);
    EXPECT_EQ(Camera::main(), &a);
}

TEST_F(CameraTest, CamerasAreOrderedByDepth) {
    auto& hud = GameObject::Create("hud").AddComponent<Camera>();
    hud.depth(5.f);
    auto& world = GameObject::Create("world").AddComponent<Camera>();
    world.depth(-1.f);
    auto& mid = GameObject::Create("mid").AddComponent<Camera>();
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&world, &mid, &hud}));
}

TEST_F(CameraTest, ProjectsPointsOntoTheViewport) {
    GameObject& go = GameObject::Create("cam");
    auto& cam = go.AddComponent<Camera>();
    go.transform().position({0.f, 1.f, -10.f});
    const Vector3 ahead = cam.WorldToViewportPoint({0.f, 1.f, 0.f});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-3f);
    // X right and Y up on screen.
    const Vector3 rightUp = cam.WorldToScreenPoint({1.f, 2.f, 0.f});
    EXPECT_GT(rightUp.x, 640.f);
    EXPECT_GT(rightUp.y, 360.f);
    // A half-width viewport on the right half of the screen.
    cam.rect({0.5f, 0.f, 0.5f, 1.f});
    EXPECT_NEAR(cam.WorldToScreenPoint({0.f, 1.f, 0.f}).x, 960.f, 0.01f);
    // Behind the camera: negative distance.
    EXPECT_LT(cam.WorldToViewportPoint({0.f, 1.f, -20.f}).z, 0.f);
}

TEST_F(CameraTest, QualityLevelCapsTheViewDistanceAndBadValuesAreRefused) {
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    cam.farClipPlane(400.f);
    EXPECT_FLOAT_EQ(cam.effectiveFarClipPlane(), 400.f);
    QualitySettings::SetQualityLevel(0);
    EXPECT_FLOAT_EQ(cam.effectiveFarClipPlane(), QualitySettings::maxViewDistance());
    EXPECT_LT(cam.effectiveFarClipPlane(), 400.f);
    QualitySettings::SetQualityLevel(2);
    LogCapture log;
    cam.fieldOfView(0.f);
    cam.fieldOfView(200.f);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 60.f);
    EXPECT_EQ(log.Count("field of view", LogLevel::Warning), 2);
    cam.rect({0.8f, -1.f, 0.5f, 3.f});
    const Vector4 r = cam.rect();
    EXPECT_FLOAT_EQ(r.x, 0.8f);
    EXPECT_FLOAT_EQ(r.y, 0.f);
    EXPECT_NEAR(r.z, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(r.w, 1.f);
}

}  // namespace
