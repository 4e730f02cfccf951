/*
 * Times the main menu's parts and the whole of it, then a single step through the trucks in the
 * garage. The three build benchmarks make a new Engine in each iteration, so its construction and
 * teardown count in their times. The stepping benchmark instead builds one menu up front and times
 * only the steps. All four work on in-memory preferences.
 */
#include <benchmark/benchmark.h>

#include "content/BonusBuilder.h"
#include "content/GarageBuilder.h"
#include "content/MainMenuScene.h"
#include "garage/CarSelectionScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// The garage's share of building the main menu: the showroom with every catalogue truck and
// the garage's interface, into parents made as the menu makes them.
void BM_BuildGarage(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    // Declared outside the loop, so it outlives each iteration's engine, and one store is shared
    // by all iterations: whatever a build writes there is seen by the next.
    PrefStore::Scope store(PrefStore::OpenInMemory());
    for (auto _ : state) {
        Engine engine;
        content::GarageSlots slots;
        // The object is switched off before it is returned, so components added later, such as the
        // canvas's, and whatever the builder puts below it go into an inactive tree.
        auto inactive = [](const char* name) -> GameObject& {
            GameObject& go = GameObject::Create(name);
            go.SetActive(false);
            return go;
        };
        slots.CarSelectionStuff = &inactive("CarSelectionStuff");
        GameObject& canvas = inactive("carSelectionCanvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        slots.carSelectionCanvas = &canvas;
        slots.Garage = &inactive("GarageRoot");
        // The cameras are created directly rather than through the helper, so both stay active
        // while the garage is built.
        slots.menuCamera = &GameObject::Create("MenuCamera").AddComponent<Camera>();
        slots.garageCamera = &GameObject::Create("GarageCamera").AddComponent<Camera>();
        content::BuildGarage(slots);
        benchmark::DoNotOptimize(slots.CarSelectionStuff.get());
    }
}
BENCHMARK(BM_BuildGarage)->Unit(benchmark::kMillisecond);

// The daily ladder, the flip cards and the bonus clocks, into parents of their own.
void BM_BuildBonusDialogs(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    PrefStore::Scope store(PrefStore::OpenInMemory());
    for (auto _ : state) {
        Engine engine;
        content::BonusSlots slots;
        GameObject& layer = GameObject::Create("BonusDialogs");
        layer.AddComponent<RectTransform>();
        layer.AddComponent<Canvas>();
        // Both dialogs hang below the layer and are switched off, while the layer itself stays
        // active and is also handed over as the menu canvas.
        GameObject& daily = layer.CreateChild("DailyReward");
        daily.AddComponent<RectTransform>();
        daily.SetActive(false);
        GameObject& hourly = layer.CreateChild("hourlyBonusDialog");
        hourly.AddComponent<RectTransform>();
        hourly.SetActive(false);
        slots.DailyReward = &daily;
        slots.hourlyBonusDialog = &hourly;
        slots.menuCanvas = &layer;
        content::BuildBonusDialogs(slots);
        // The frame after the build is part of the measured time here, unlike in BM_BuildGarage,
        // which stops at the build.
        engine.Tick(1.f / 60.f);
    }
}
BENCHMARK(BM_BuildBonusDialogs)->Unit(benchmark::kMillisecond);

// The whole main menu, garage and bonus dialogs included.
void BM_BuildMainMenu(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    PrefStore::Scope store(PrefStore::OpenInMemory());
    for (auto _ : state) {
        Engine engine;
        // Set before the scene is loaded, so the menu is built and its first frame run at this
        // size.
        engine.System<UISystem>().screenSize({1280.f, 720.f});
        engine.RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
        engine.LoadScene(MainMenuScene::kName);
        engine.Tick(1.f / 60.f);
    }
}
BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMillisecond);

// One step to the next truck: the models swap, the controls and the statistics follow.
void BM_StepThroughTheTrucks(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    PrefStore::Scope store(PrefStore::OpenInMemory());
    Engine engine;
    engine.System<UISystem>().screenSize({1280.f, 720.f});
    engine.RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
    engine.LoadScene(MainMenuScene::kName);
    engine.Tick(1.f / 60.f);
    CarSelectionScript* garage = GameObject::FindObjectOfType<CarSelectionScript>(true);
    // The garage is switched on and given a frame before the loop, so the cost of its first
    // appearance stays out of the step times.
    garage->gameObject().SetActive(true);
    engine.Tick(1.f / 60.f);
    for (auto _ : state) {
        // Keeps the walk going for any number of iterations. With 5 trucks, Body_no 4 is the last,
        // so it is set to -1 and the next moveRight starts from just before truck 0. This check is
        // inside the timed loop, but it is only a comparison and at times an assignment.
        if (garage->Body_no == garage->truckCount() - 1) garage->Body_no = -1;
        garage->moveRight();
    }
}
BENCHMARK(BM_StepThroughTheTrucks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
