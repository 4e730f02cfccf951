#include <benchmark/benchmark.h>

#include <memory>

#include "content/MainMenuScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UISystem.h"
#include "progress/Constant.h"
#include "services/ConsentScript.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

// From nothing to the main menu's first painted frame, headless: building the screen (its
// textures, the sound player's synthesized clips, the font) and one frame of the interface.
void FirstFrame(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    for (auto _ : state) {
        PrefStore::Scope store(PrefStore::OpenInMemory());
        Constant::ResetRunState();
        ConsentScript::ResetLaunch();
        GoogleAdMobController::isInitialized = false;
        auto engine = std::make_unique<Engine>();
        engine->System<UISystem>().screenSize({1280.f, 720.f});
        engine->RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
        engine->LoadScene(MainMenuScene::kName);
        engine->Tick(1.f / 60.f);
        benchmark::DoNotOptimize(engine->System<UISystem>().drawList());
        // Taking the screen down (and letting the sound synthesis finish) is not part of it.
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// The first run in the process pays for everything made once per program: the cold start.
BENCHMARK(FirstFrame)
    ->Name("MainMenuColdStartToFirstFrame")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Later runs reuse the clips, the font and the shared textures: opening the menu again.
BENCHMARK(FirstFrame)->Name("MainMenuReopenToFirstFrame")->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
