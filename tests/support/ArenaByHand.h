#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/input/Input.h"
#include "support/LevelRunner.h"

namespace arena_by_hand {

using namespace engine;

// The first arena on its real screen, played with the keys: Enter on PLAY, then driving.
struct ArenaByHand : ::testing::Test {
    std::unique_ptr<PrefStore> previous = PrefStore::Install(PrefStore::OpenInMemory());
    Engine engine;
    ArenaByHand() { Start(); }
    // Opens the screen afresh (a second level start keeps the store), a race's or the arena's.
    void Start(int mode = 0) {
        engine.framesDrawn = false;
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        GamePlayScene::Register();
        SceneManager::RegisterScene(Constant::LoadingScreen, [](Scene&) {});
        GameOptions options;
        options.mode = mode;
        options.level = 1;
        GameCommandLine::Apply(options);
        Random::InitState(1);
        SceneManager::LoadScene(Constant::SceneOfMode(mode));
        Input::Reset();
        // The objective dialog comes up on PLAY (after a race's countdown): Enter presses it.
        Seconds(mode == 0 ? 2.f : 10.f);
        Tap(Key::Enter);
        Seconds(1.f);
    }
    ~ArenaByHand() override {
        Input::Reset();
        GameCommandLine::Apply(GameOptions{});
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        PrefStore::Install(std::move(previous));
    }
    // A key pressed for one frame and let go the next, as a finger does.
    void Tap(Key key) {
        for (const bool down : {true, false}) {
            Input::BeginFrame();
            Input::SetKey(key, down);
            engine.Tick(App::kFixedFrameSeconds);
        }
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) engine.Tick(App::kFixedFrameSeconds);
    }
};

}  // namespace arena_by_hand
