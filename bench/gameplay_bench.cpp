/*
 * Times two costs of play for each mode from 0 to 5, always on level 1: opening the gameplay
 * screen, and running one frame once the run is going. Both benchmarks go through Screen, which
 * owns the engine, registers the scenes and must have opened a mode before its frames mean
 * anything.
 */
#include <benchmark/benchmark.h>

#include "content/GamePlayScene.h"
#include "content/LoadingScene.h"
#include "levelplay/GamePlayHud.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

// Member order matters: the in-memory store is installed before the engine is constructed, so the
// engine never starts on the player's saved preferences.
struct Screen {
    std::unique_ptr<PrefStore> previous = PrefStore::Install(PrefStore::OpenInMemory());
    Engine engine;
    explicit Screen() {
        Log::SetMinimumLevel(LogLevel::Error);
        GamePlayScene::Register();
        SceneManager::RegisterScene(Constant::LoadingScreen, &LoadingScene::Build);
    }
    ~Screen() { PrefStore::Install(std::move(previous)); }
    void Open(int mode) {
        Constant::modeID = mode;
        Constant::Selected_Level = 1;
        SceneManager::LoadScene(Constant::SceneOfMode(mode));
        engine.Tick(0.f);
    }
};

// Loading a gameplay screen headless: the level, the player's truck, the HUD and the first frame.
void BM_LoadGameplayScreen(benchmark::State& state) {
    Screen screen;
    const int mode = static_cast<int>(state.range(0));
    // One engine serves all iterations, so from the second on, Open is called with the previous
    // screen still loaded.
    for (auto _ : state) screen.Open(mode);
}
BENCHMARK(BM_LoadGameplayScreen)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// One 1/60 s frame of a running level headless, the run started and the truck driving.
void BM_GameplayFrame(benchmark::State& state) {
    Screen screen;
    const int mode = static_cast<int>(state.range(0));
    screen.Open(mode);
    // Ten seconds of game time pass before the dialog is closed and one more after it, all
    // untimed. The measured frames then follow on from each other in one continuing run.
    for (int i = 0; i < 600; ++i) screen.engine.Tick(1.f / 60.f);
    if (GamePlayHud* hud = GamePlayHud::Current()) hud->CloseObjectiveDialog();
    for (int i = 0; i < 60; ++i) screen.engine.Tick(1.f / 60.f);
    for (auto _ : state) screen.engine.Tick(1.f / 60.f);
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
