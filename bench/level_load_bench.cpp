#include <benchmark/benchmark.h>

#include "content/LevelBuilder.h"
#include "data/GameData.h"
#include "data/LevelFile.h"
#include "data/TruckCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

using namespace engine;

namespace {

struct Which {
    int mode, number;
};
// The largest level of its kind: a walled arena, the whirlpool with its pit, the loop track.
const Which kLevels[] = {{0, 2}, {1, 1}, {2, 1}};

std::string Text(Which w) { return TextFile::Read(LevelFile::Path(w.mode, w.number)).value_or(""); }

// Reading a level: parsing the JSON and checking every field.
void BM_ParseLevel(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    const Which w = kLevels[state.range(0)];
    const std::string text = Text(w);
    const std::string file = LevelFile::Path(w.mode, w.number);
    std::string error;
    for (auto _ : state) {
        auto level = LevelFile::Parse(text, file, w.mode, error);
        if (!level) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(level);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevel)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ParseTruckCatalogue(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    const std::string text = TextFile::Read(GameData::Path("trucks.json")).value_or("");
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(TruckCatalogue::Parse(text, "trucks.json", error));
}
BENCHMARK(BM_ParseTruckCatalogue)->Unit(benchmark::kMicrosecond);

// Building the whole level object headless (opponent trucks included), then one frame so
// the physics world takes in every collider; the level is destroyed outside the timing.
void BM_BuildLevel(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    const Which w = kLevels[state.range(0)];
    std::string error;
    const auto level = LevelFile::Load(LevelFile::Path(w.mode, w.number), w.mode, error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
    const TruckCatalogue& trucks = TruckCatalogue::Shipped();
    Engine engine;
    for (auto _ : state) {
        GameObject& built = LevelBuilder::Build(*level, trucks);
        engine.Tick(0.02f);
        state.PauseTiming();
        Object::Destroy(built);
        engine.Tick(0.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLevel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
