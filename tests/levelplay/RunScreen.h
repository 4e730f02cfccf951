#pragma once

// A gameplay screen small enough for tests: a flat level (with or without a spawn point and
// a level task), a list of real drivable trucks, the driving controls, the follow camera and
// the real HUD, opened through the scene manager like every screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/LevelBaseTask.h"
#include "content/GamePlayHudBuilder.h"
#include "content/TruckFactory.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/PrefStore.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"
#include "services/GoogleAdMobController.h"

namespace run_screen {

// The waves list feeds the task twice: its elements become WaveTask and its length becomes
// EnemyWaves, so {2, 3} gives EnemyWaves = 2.
struct Layout {
    int mode = 0;
    bool spawnPoint = false;
    bool task = true;
    std::vector<int> waves{1};
    int trucks = 4;
};

// The static inside an inline function is one object for the whole program, so the Layout written
// by Open is the one Build reads.
inline Layout& Current() {
    static Layout layout;
    return layout;
}

inline engine::Prefab Level(const Layout& layout) {
    // Captured by value, so a prefab instantiated later still describes the layout it was made
    // from, even if Current() has been overwritten since.
    return [layout](engine::GameObject& root) {
        root.name("TestLevel");
        engine::GameObject& ground = root.CreateChild("Ground");
        // With a box 1 high, a centre at -0.5 puts its top at y = 0, just below the 0.3 height of
        // the start positions.
        ground.transform().localPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<engine::BoxCollider>(engine::Vector3(400.f, 1.f, 400.f));
        // The spawn point and start cameras below are handed to the task, so without one the level
        // is bare ground and layout.spawnPoint has no effect.
        if (!layout.task) return;
        auto& task = root.AddComponent<LevelBaseTask>();
        task.WaveTask = layout.waves;
        task.EnemyWaves = static_cast<int>(layout.waves.size());
        // The spot (10, 0.3, 5) matches neither entry of PlayerPOs and is turned 90 degrees, so a
        // truck's position or heading shows which source was used.
        if (layout.spawnPoint) {
            engine::GameObject& spawn = root.CreateChild("SpawnPoint");
            spawn.transform().localPosition({10.f, 0.3f, 5.f});
            spawn.transform().localEulerAngles({0.f, 90.f, 0.f});
            task.spawnPosition = spawn.transform();
        }
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& cam = root.CreateChild("StartCam" + std::to_string(i));
            cam.AddComponent<engine::Camera>();
            cam.SetActive(false);
            task.startCam.push_back(cam);
        }
    };
}

// Truck i is named "Truck<i>" so tests can tell which one spawned.
inline engine::Prefab Truck(int index) {
    return [index](engine::GameObject& root) {
        root.name("Truck" + std::to_string(index));
        engine::VehicleController::BuildTruck(root, TruckFactory::Spec("Player"));
    };
}

// Objects are made in the order they depend on each other: the loader needs the camera rig and the
// controls, and the HUD needs the controls and the far camera.
inline void Build(engine::Scene&) {
    const Layout& layout = Current();
    engine::GameObject& rig = engine::GameObject::Create("CameraRig");
    auto& follow = rig.AddComponent<engine::CarCamera>();
    engine::GameObject& far = rig.CreateChild("CameraPivot").CreateChild("FarControl");
    far.tag("MainCamera");
    far.AddComponent<engine::Camera>();
    engine::GameObject& controlsObject = engine::GameObject::Create("DrivingControls");
    auto& controls = controlsObject.AddComponent<engine::DrivingControls>();
    // The address is handed over instead of a truck, since none has been spawned yet.
    controls.playerCarSource = &LevelLoader::Player;
    engine::GameObject& loaderObject = engine::GameObject::Create("LevelLoader");
    auto& loader = loaderObject.AddComponent<LevelLoader>();
    loader.modeID = layout.mode;
    loader.carCamera = follow;
    loader.drivingControls = controls;
    loader.levelsArray = {Level(layout), Level(layout)};
    loader.PlayerPOs = {{0.f, 0.3f, 0.f}, {0.f, 0.3f, 20.f}};
    for (int i = 0; i < layout.trucks; ++i) loader.PlayerCars.push_back(Truck(i));
    engine::GameObject& hudObject = GamePlayHudBuilder::Build(layout.mode, controls);
    hudObject.GetComponent<GamePlayHud>()->farControl = far;
}

struct Fixture : ::testing::Test {
    std::unique_ptr<engine::PrefStore> previousStore = engine::PrefStore::Install(engine::PrefStore::OpenInMemory());
    engine::AnalyticsRecorder* events = nullptr;
    std::unique_ptr<engine::AnalyticsSink::Scope> analytics;
    engine::Engine engine;

    Fixture() {
        auto recorder = std::make_unique<engine::AnalyticsRecorder>();
        // Taken before the move: the scope owns the recorder afterwards, so this pointer is good
        // only as long as analytics lives.
        events = recorder.get();
        analytics = std::make_unique<engine::AnalyticsSink::Scope>(std::move(recorder));
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        engine::SceneManager::RegisterScene("TestRun", &Build);
        // Empty scenes, so a run that leaves for the loading or home screen finds its name
        // registered.
        engine::SceneManager::RegisterScene(Constant::LoadingScreen, [](engine::Scene&) {});
        engine::SceneManager::RegisterScene(Constant::HomeScreen, [](engine::Scene&) {});
    }
    ~Fixture() override {
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        engine::PrefStore::Install(std::move(previousStore));
    }

    engine::PrefStore& store() { return engine::PrefStore::Instance(); }

    // Opens the screen for `mode`, level `level`, and runs its first frame. Under the name of
    // a shipped screen (`scene`) the rules that ask which screen is running hold too.
    GamePlayHud& Open(Layout layout, int level = 1, const std::string& scene = "TestRun") {
        Current() = layout;
        Constant::modeID = layout.mode;
        Constant::Selected_Level = level;
        if (scene != "TestRun") engine::SceneManager::RegisterScene(scene, &Build);
        engine::SceneManager::LoadScene(scene);
        engine.Tick(0.f);
        return *GamePlayHud::Current();
    }
    void Run(float seconds, float step = 0.02f) {
        for (float t = 0.f; t < seconds - 1e-6f; t += step) engine.Tick(step);
    }
    // Closes the objective dialog and puts the gas down once, as a player starts a run.
    void StartDriving(GamePlayHud& hud) {
        hud.CloseObjectiveDialog();
        if (auto* controls = LevelLoader::Current()->drivingControls.get()) {
            controls->Press(engine::DrivingControls::Button::Gas);
            engine.Tick(0.02f);
            controls->Release(engine::DrivingControls::Button::Gas);
        }
    }
    // A key pressed for one frame and released the next, as a player taps it.
    void PressKey(engine::Key key) {
        engine::Input::BeginFrame();
        engine::Input::SetKey(key, true);
        engine.Tick(0.02f);
        engine::Input::BeginFrame();
        engine::Input::SetKey(key, false);
        engine.Tick(0.02f);
    }
    // The ads facade with a rewarded video loaded, as after consent at the title screen.
    GoogleAdMobController& Ads() {
        if (!GoogleAdMobController::AdUtility) {
            engine::GameObject::Create("Ads").AddComponent<GoogleAdMobController>();
            engine.Tick(0.f);
        }
        GoogleAdMobController& ads = *GoogleAdMobController::AdUtility;
        if (!ads.RewardedVideoReady()) ads.RequestAndLoadRewardedAd();
        engine::AdsSdk::Current().CompleteLoads();
        return ads;
    }
    // The player watches the rewarded video on screen to the end; its card closes itself.
    void WatchVideo() {
        engine::AdsSdk::Current().EarnReward();
        engine.Tick(0.f);
        Ads();
    }
    bool Saw(const std::string& event) const {
        for (const auto& e : events->events())
            if (e == event) return true;
        return false;
    }
    static bool Active(const engine::Handle<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
};

}  // namespace run_screen
