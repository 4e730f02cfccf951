#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/ClipLibrary.h"
#include "audio/SoundManager_Script.h"
#include "content/MainMenuScene.h"
#include "menu/LevelButtonBase.h"
#include "menu/LevelCardStarsManager.h"
#include "menu/MainMenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/DateTime.h"
#include "platform/services/Device.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/FakeWallClock.h"
#include "platform/services/PrefStore.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "presentation/SpriteAnimation.h"
#include "progress/Constant.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "services/ConsentScript.h"
#include "services/GoogleAdMobController.h"

// The real main menu built headless on a 1280 x 720 screen, over an in-memory store, a
// recorded analytics sink, a fake wall clock and a launcher that only notes addresses.
// Frames are ticked by hand. A stand-in "Loading" scene shows where the menu hands over.
struct MenuTestScene {
    engine::LogCapture log{engine::LogLevel::Info};
    engine::PrefStore::Scope store{engine::PrefStore::OpenInMemory()};
    engine::AnalyticsRecorder* events = nullptr;
    std::unique_ptr<engine::AnalyticsSink::Scope> sink;
    engine::FakeWallClock* clock = nullptr;
    std::unique_ptr<engine::WallClock::Scope> clockScope;
    std::vector<std::string> opened;
    std::unique_ptr<engine::Engine> engine;

    static constexpr float kFrame = 1.f / 60.f;

    explicit MenuTestScene(engine::DateTime start = *engine::DateTime::FromParts(2026, 6, 1, 12, 0, 0)) {
        auto recorder = std::make_unique<engine::AnalyticsRecorder>();
        events = recorder.get();
        sink = std::make_unique<engine::AnalyticsSink::Scope>(std::move(recorder));
        auto fake = std::make_unique<engine::FakeWallClock>(start, 0);
        clock = fake.get();
        clockScope = std::make_unique<engine::WallClock::Scope>(std::move(fake));
        engine::DeviceActions::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        Constant::ResetRunState();
        engine::Input::Reset();
        // With every clip made beforehand the menu's sound starts on its first frame.
        ClipLibrary::Preload();
        engine::Device::SetScreen(1280, 720, 96.f);
    }
    ~MenuTestScene() {
        engine.reset();
        engine::DeviceActions::SetLauncher({});
        engine::DeviceActions::ResetCounters();
        engine::Input::Reset();
        ConsentScript::ResetLaunch();
        GoogleAdMobController::isInitialized = false;
    }

    // Starts the program: a fresh engine (a new launch) showing the main menu.
    void Launch() {
        engine.reset();
        ConsentScript::ResetLaunch();
        GoogleAdMobController::isInitialized = false;
        engine = std::make_unique<engine::Engine>();
        engine->System<engine::UISystem>().screenSize({1280.f, 720.f});
        engine->RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
        engine->RegisterScene(Constant::LoadingScreen,
                              [](engine::Scene&) { engine::GameObject::Create("LoadingStandIn"); });
        engine->LoadScene(MainMenuScene::kName);
        engine->Tick(kFrame);
    }
    // Opens the menu again within the same launch.
    void Reopen() {
        engine->LoadScene(MainMenuScene::kName);
        engine->Tick(kFrame);
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine->Tick(kFrame);
    }
    void PressKey(engine::Key key) {
        engine::Input::BeginFrame();
        engine::Input::SetKey(key, true);
        engine->Tick(kFrame);
        engine::Input::BeginFrame();
        engine::Input::SetKey(key, false);
        engine->Tick(kFrame);
    }

    MainMenuScript& menu() { return *MainMenuScript::instance.get(); }
    engine::PrefStore& prefs() { return engine::PrefStore::Instance(); }
    engine::AdsSdk& ads() { return engine::AdsSdk::Current(); }
    // The daily ladder already claimed today, so it stays shut over the screens under test.
    void DailyBonusClaimedToday() {
        Kestrel::MomentStore::WriteUtc(Kestrel::Constants::DAILY_BONUS_LAST_TIME, clock->UtcNow());
        Kestrel::Constants::SetDailyBonusDontShowAgain(0);
    }
    // Answers the consent question and lets the ads finish loading.
    void AgreeAndLoadAds() {
        if (auto* consent = engine::GameObject::FindObjectOfType<ConsentScript>()) consent->Yes();
        ads().CompleteLoads();
        engine->Tick(kFrame);
        ads().CompleteLoads();
    }
    // Interstitials asked for while the ads are not started (each one is logged).
    // Closes whatever full-screen ad is up.
    void CloseAd() {
        ads().CloseShowing();
        engine->Tick(kFrame);
    }
    int InterstitialsAsked() const { return log.Count("Interstitial ad is not ready yet"); }
    // A rewarded video the player watches to the end.
    void WatchRewardedVideo() {
        ads().EarnReward();
        ads().CloseShowing();
        engine->Tick(kFrame);
    }

    // Shown: the object itself is active (its panel may still be hidden).
    static bool Up(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
    static engine::Button* ButtonOn(const engine::Handle<engine::GameObject>& go) {
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // The level buttons of a mode's grid, in level order.
    std::vector<LevelButtonBase*> LevelButtons(int mode) {
        std::vector<LevelButtonBase*> out;
        for (auto* b : menu().episodes[static_cast<std::size_t>(mode)]->GetComponentsInChildren<LevelButtonBase>(true))
            out.push_back(b);
        return out;
    }
    // The mode card that carries a lock overlay.
    static engine::Button& CardOf(const engine::Handle<engine::GameObject>& overlay) {
        return *overlay->parent()->GetComponent<engine::Button>();
    }
};
