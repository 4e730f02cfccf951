/*
 * Drives the garage and main menu components through simulated frames and checks what a player
 * would see: the turning camera, the fading controls, the carousel, the follow camera and the
 * parked backdrop truck. Two scene structs build the objects, fill in the component's public
 * fields and run a zero-length tick before a test measures anything. Tests then advance time in
 * whole frames and read back transforms, alpha or indices. Input and the Constant flags are shared
 * by the whole process, so they are reset around the tests that set them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "garage/CarouselTweener.h"
#include "garage/ColorPicker.h"
#include "garage/GarageScroller.h"
#include "garage/MainMenu3D.h"
#include "garage/SmoothFollowMainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

// The scroller is handed the camera, but the heading is read from the pivot above it, so the turn
// is expected of the camera's parent. The engine is the first member and so exists before the
// constructor body creates objects. The pointers are borrowed; nothing here deletes them.
struct ScrollerScene {
    Engine engine;
    GameObject* pivot = nullptr;
    Camera* camera = nullptr;
    CanvasGroup* controls = nullptr;
    GarageScroller* scroller = nullptr;

    ScrollerScene() {
        // Cleared first because a pointer left held by an earlier test would look like a drag to
        // the new scroller.
        Input::Reset();
        pivot = &GameObject::Create("CameraPivot");
        GameObject& cam = pivot->CreateChild("GarageCamera");
        cam.transform().localPosition({0.f, 2.f, -8.f});
        camera = &cam.AddComponent<Camera>();
        GameObject& ui = GameObject::Create("Controls");
        ui.AddComponent<RectTransform>();
        controls = &ui.AddComponent<CanvasGroup>();
        scroller = &GameObject::Create("Scroller").AddComponent<GarageScroller>();
        scroller->targetCamera = camera;
        scroller->canvasGroup = controls;
        engine.Tick(0.f);
    }
    ~ScrollerScene() { Input::Reset(); }
    float Heading() const { return pivot->transform().localEulerAngles().y; }
    // One frame with the pointer at x (held or not).
    void Frame(float dt, float x, bool held) {
        // BeginFrame precedes the new pointer state and the tick comes last, so the scroller sees
        // this frame's position and button together.
        Input::BeginFrame();
        Input::SetPointer({x, 500.f});
        Input::SetPointerButton(held);
        engine.Tick(dt);
    }
};

TEST(GarageScroller, TurnsTheSameAtAnyFrameRate) {
    float turned[2];
    int i = 0;
    for (float fps : {30.f, 144.f}) {
        ScrollerScene scene;
        const int frames = static_cast<int>(4.f * fps);
        for (int f = 0; f < frames; ++f) scene.Frame(1.f / fps, 100.f, false);
        // A drag of 300 pixels per second for one second.
        const int dragFrames = static_cast<int>(fps);
        // The bound is inclusive so that the last step lands on x = 400: at 30 fps that is 31
        // steps, 10 pixels apart.
        for (int f = 0; f <= dragFrames; ++f) scene.Frame(1.f / fps, 100.f + 300.f * static_cast<float>(f) / fps, true);
        scene.Frame(1.f / fps, 400.f, false);
        turned[i++] = scene.Heading();
    }
    // Without a lower bound the comparison below would also pass if neither scene turned.
    EXPECT_GT(turned[0], 4.f);
    // Turned per frame, 144 fps would turn nearly five times as far as 30 fps.
    EXPECT_NEAR(turned[0], turned[1], 0.06f * turned[1]) << "degrees per second, not per frame";
}

TEST(GarageScroller, RestsAtTheDesignersSpeedOfDegreesPerSecond) {
    ScrollerScene scene;
    for (int f = 0; f < 600; ++f) scene.Frame(1.f / 60.f, 0.f, false);
    // 2.75 scaled by 0.01 is a step per frame; at 60 frames per second it makes 1.65 degrees per
    // second, reached within ten idle seconds.
    EXPECT_NEAR(scene.scroller->x, 2.75f * 0.01f * 60.f, 1e-3f);
}

TEST(GarageScroller, PaintingStopsTheTurnAndTheZoomAndTheFade) {
    ScrollerScene scene;
    ColorPicker::onColorChangedStarted.Raise(Vector4(1.f));
    const float heading = scene.Heading();
    const float fov = scene.camera->fieldOfView();
    // 90 frames are 1.5 s of holding, longer than the 80 that fade the controls below 0.2 in the
    // long drag test, so an alpha of 1 here is due to the painting.
    for (int f = 0; f < 90; ++f) scene.Frame(1.f / 60.f, 100.f + 5.f * static_cast<float>(f), true);
    EXPECT_FLOAT_EQ(scene.Heading(), heading);
    EXPECT_FLOAT_EQ(scene.camera->fieldOfView(), fov);
    EXPECT_FLOAT_EQ(scene.controls->alpha(), 1.f);
    ColorPicker::onColorChangedEnded.Raise(Vector4(1.f));
    EXPECT_TRUE(scene.scroller->isRotationAllowed);
}

TEST(GarageScroller, OnlyALongDragFadesTheControlsAndLiftingBringsThemBack) {
    ScrollerScene scene;
    for (int f = 0; f < 20; ++f) scene.Frame(1.f / 60.f, 100.f, true);  // a third of a second
    for (int f = 0; f < 60; ++f) scene.Frame(1.f / 60.f, 100.f, false);
    EXPECT_FLOAT_EQ(scene.controls->alpha(), 1.f);
    // The pointer is held for 1.33 s without moving: the fade depends on holding time, not on
    // distance.
    for (int f = 0; f < 80; ++f) scene.Frame(1.f / 60.f, 100.f, true);
    EXPECT_LT(scene.controls->alpha(), 0.2f);
    for (int f = 0; f < 40; ++f) scene.Frame(1.f / 60.f, 100.f, false);
    EXPECT_FLOAT_EQ(scene.controls->alpha(), 1.f);
}

TEST(GarageScroller, WithoutACameraNothingTurns) {
    ScrollerScene scene;
    scene.scroller->targetCamera.Reset();
    for (int f = 0; f < 60; ++f) scene.Frame(1.f / 60.f, 0.f, false);
    EXPECT_FLOAT_EQ(scene.Heading(), 0.f);
}

struct CarouselScene {
    Engine engine;
    CarouselTweener* carousel = nullptr;
    std::vector<RectTransform*> items;

    explicit CarouselScene(int count) {
        engine.System<UISystem>().screenSize({1920.f, 1080.f});
        GameObject& row = GameObject::Create("Row");
        row.AddComponent<RectTransform>();
        // The row stays inactive while its stations and items are filled in, so the carousel first
        // becomes active with its list complete.
        row.SetActive(false);
        auto station = [&](const char* name, float x) {
            auto& rt = row.CreateChild(name).AddComponent<RectTransform>();
            rt.anchoredPosition({x, 0.f});
            return &rt;
        };
        carousel = &row.AddComponent<CarouselTweener>();
        carousel->leftMostTransform = station("Left", -800.f);
        carousel->middleTransform = station("Middle", 0.f);
        carousel->rightMostTransform = station("Right", 800.f);
        for (int i = 0; i < count; ++i) {
            items.push_back(&row.CreateChild("Item" + std::to_string(i)).AddComponent<RectTransform>());
            carousel->carouselObjects.push_back(items.back());
        }
        row.SetActive(true);
        engine.Tick(0.f);
    }
    // The item resting in the middle.
    int Middle() const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->gameObject().activeSelf() && std::abs(items[i]->anchoredPosition().x) < 1.f)
                return static_cast<int>(i);
        return -1;
    }
};

TEST(CarouselTweener, ShowsEachItemInTheMiddleInTurnEveryTwoSeconds) {
    CarouselScene scene(3);
    std::vector<int> shown;
    // Each step lasts 2 s and is sampled halfway, at 1, 3, 5 and 7 s, away from the slides. The
    // fourth sample shows the wrap from item 2 back to 0.
    for (int step = 0; step < 4; ++step) {
        scene.engine.Run(60, 1.f / 60.f);
        shown.push_back(scene.Middle());
        scene.engine.Run(60, 1.f / 60.f);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
}

TEST(CarouselTweener, AnEmptyRowDoesNothing) {
    CarouselScene scene(0);
    scene.engine.Run(300, 1.f / 60.f);
    EXPECT_EQ(scene.carousel->currentItem(), -1);
}

TEST(SmoothFollowMainMenu, SwitchesTargetsEveryFiveSecondsAndFollowsFromBehind) {
    Engine engine;
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    b.transform().position({50.f, 0.f, 0.f});
    GameObject& extra = GameObject::Create("Extra");
    auto& follow = GameObject::Create("Camera").AddComponent<SmoothFollowMainMenu>();
    follow.target = {&a.transform(), &b.transform()};
    follow.extraTarget = &extra.transform();
    // 240 frames are 4 s, short of the switch; the 70 run later reach 5.17 s, just past it.
    engine.Run(240, 1.f / 60.f);
    EXPECT_EQ(follow.targetIndex, 0);
    const Vector3 p = follow.transform().position();
    EXPECT_NEAR(p.z, -20.f, 0.5f);
    EXPECT_GT(p.y, 10.f);
    engine.Run(70, 1.f / 60.f);
    EXPECT_EQ(follow.targetIndex, 1);
    follow.switchTarget();
    EXPECT_EQ(follow.target[0].get(), &extra.transform());
    // The extra target has taken over slot 0 instead of being appended, so the list keeps two
    // entries.
    EXPECT_EQ(follow.target.size(), 2u);
}

TEST(MainMenu3D, GoingOnToTheNextLevelTheBackdropTruckDoesNotDrive) {
    Engine engine;
    // Set before the first tick, where the backdrop reacts to it. The flag is static, so
    // ResetRunState at the end keeps it from reaching later tests.
    Constant::Isnext = true;
    GameObject& truck = GameObject::Create("BackdropTruck");
    auto& driver = truck.AddComponent<SmoothFollowMainMenu>();  // stands in for the self-driving
    auto& backdrop = truck.AddComponent<MainMenu3D>();
    backdrop.selfDriving = &driver;
    GameObject& other = GameObject::Create("AnotherCar");
    backdrop.AnotherCar = &other;
    engine.Tick(0.f);
    EXPECT_FALSE(driver.enabled());
    EXPECT_FALSE(other.activeSelf());
    Constant::ResetRunState();
}

}  // namespace
