#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "content/GameCommandLine.h"
#include "content/GamePlayScene.h"
#include "data/LevelFile.h"
#include "driver/InputRecording.h"
#include "levelplay/LevelLoader.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"

using namespace engine;

namespace {

// The level of a mode with the most to simulate: opponents weigh most, then props and solids.
int HeaviestLevel(int mode) {
    int best = 1, bestWeight = -1;
    for (int n = 1; n <= LevelFile::kLevelsPerMode; ++n) {
        std::string error;
        auto level = LevelFile::Load(LevelFile::Path(mode, n), mode, error);
        if (!level) continue;
        const int weight = static_cast<int>(level->opponents.size() * 20 + level->props.size() * 2 +
                                            level->blocks.size() + level->ramps.size());
        if (weight > bestWeight) bestWeight = weight, best = n;
    }
    return best;
}

// A mode's heaviest level on its real screen, headless, driven by the built-in driver, and
// played past the start so the trucks are moving and the opponents are out. `drawn` says
// whether frames would be drawn: off as in `--headless`, on as in a window (without the
// renderer itself).
struct Running {
    std::unique_ptr<PrefStore> previous = PrefStore::Install(PrefStore::OpenInMemory());
    Engine engine;
    int level = 1;
    // With `replay` the player's buttons come from that recording instead of the built-in
    // driver; with `record` the driver's run is written down.
    explicit Running(int mode, bool drawn, std::shared_ptr<const InputRecording> replay = nullptr,
                     const std::string& record = {}) {
        engine.framesDrawn = drawn;
        Log::SetMinimumLevel(LogLevel::Error);
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        GamePlayScene::Register();
        SceneManager::RegisterScene(Constant::LoadingScreen, [](Scene&) {});
        level = HeaviestLevel(mode);
        GameOptions options;
        options.mode = mode;
        options.level = level;
        options.autoplay = !replay;
        options.recording = std::move(replay);
        options.record = record;
        GameCommandLine::Apply(options);
        Random::InitState(1);
        SceneManager::LoadScene(Constant::SceneOfMode(mode));
        engine.Tick(0.f);
        // The countdown of the races (9 s), then a few seconds of driving.
        for (int i = 0; i < 60 * 14; ++i) engine.Tick(App::kFixedFrameSeconds);
    }
    ~Running() {
        GameCommandLine::Apply(GameOptions{});
        PrefStore::Install(std::move(previous));
    }
};

constexpr float kMeasuredSeconds = 30.f;
constexpr int kMeasuredFrames = static_cast<int>(kMeasuredSeconds * 60.f);

void Label(benchmark::State& state, int level, double gameSecondsPerIteration) {
    state.SetLabel("level " + std::to_string(level));
    // Game seconds simulated per wall second: the multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * gameSecondsPerIteration,
                                                      benchmark::Counter::kIsRate);
}

// Thirty seconds of the whole game, 1/60 s frames: the driver, the opponents, combat, HUD
// and physics, from the moment the run is under way.
//  - bullet_ms: the part of those same frames spent inside Bullet's world step (the vehicles
//    and their wheel rays included), timed through PhysicsWorld::stepProbe. That is the floor
//    of this very run: the same bodies doing the same thing, which no game can beat.
//  - frame_per_bullet: the whole frame over that floor (1 would be a game costing nothing).
// The floor is measured between the game's own work, so it pays the caches the game cools;
// if anything it is a little high, and the ratio a little flattering.
// Each iteration times the run `start()` makes; `ended(run)` looks at each run once it is over.
template <class Start, class Ended>
void TimeThirtySeconds(benchmark::State& state, Start start, Ended ended) {
    using Clock = std::chrono::steady_clock;
    int level = 1;
    double bulletMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Running> run = start();
        level = run->level;
        Clock::time_point began;
        run->engine.System<PhysicsWorld>().stepProbe = [&](bool before) {
            if (before)
                began = Clock::now();
            else
                bulletMs += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        };
        state.ResumeTiming();
        const auto t0 = Clock::now();
        for (int i = 0; i < kMeasuredFrames; ++i) run->engine.Tick(App::kFixedFrameSeconds);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.PauseTiming();
        ended(*run);
        run.reset();
        state.ResumeTiming();
    }
    Label(state, level, kMeasuredSeconds);
    const double n = static_cast<double>(state.iterations());
    state.counters["bullet_ms"] = bulletMs / n;
    state.counters["frame_per_bullet"] = bulletMs > 0 ? totalMs / bulletMs : 0;
}

void AutoplayThirtySeconds(benchmark::State& state, bool drawn) {
    const int mode = static_cast<int>(state.range(0));
    TimeThirtySeconds(
        state, [&] { return std::make_unique<Running>(mode, drawn); }, [](Running&) {});
}

// The headless frame, as `--headless` runs it: nobody sees it.
void BM_AutoplayThirtySeconds(benchmark::State& state) { AutoplayThirtySeconds(state, false); }

// The driver's run of a mode's heaviest level written down once (warm-up and the measured
// thirty seconds), for replaying.
std::shared_ptr<const InputRecording> DriversRun(int mode) {
    static std::map<int, std::shared_ptr<const InputRecording>> runs;
    if (auto found = runs.find(mode); found != runs.end()) return found->second;
    const auto path = std::filesystem::temp_directory_path() / ("kt-bench-run-" + std::to_string(mode) + ".txt");
    {
        Running run(mode, false, nullptr, path.string());
        // A second more than is measured, so a replay never runs past the recording.
        for (int i = 0; i < kMeasuredFrames + 60; ++i) run.engine.Tick(App::kFixedFrameSeconds);
    }  // the recorder writes its file as the screen goes
    std::string error;
    auto loaded = InputRecording::Load(path.string(), error);
    std::filesystem::remove(path);
    if (!loaded) Log::Error("bench: the driver's run was not recorded: " + error);
    return runs[mode] = loaded ? std::make_shared<const InputRecording>(std::move(*loaded)) : nullptr;
}

// The game's own frame, headless: the same run with the player's buttons replayed from the
// driver's recording, as a player's come from the keys, so the driver's thinking is not in it.
// `replayed` is 1 when the player's truck ends where it ended in the driver's own run.
void BM_ReplayedThirtySeconds(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const auto recording = DriversRun(mode);
    if (!recording) {
        state.SkipWithError("the driver's run was not recorded");
        return;
    }
    Vector3 driversEnd(0.f);
    {
        Running run(mode, false);
        for (int i = 0; i < kMeasuredFrames; ++i) run.engine.Tick(App::kFixedFrameSeconds);
        if (GameObject* car = LevelLoader::Player()) driversEnd = car->transform().position();
    }
    bool same = true;
    TimeThirtySeconds(
        state, [&] { return std::make_unique<Running>(mode, false, recording); },
        [&](Running&) {
            const GameObject* car = LevelLoader::Player();
            same = same && car && car->transform().position() == driversEnd;
        });
    state.counters["replayed"] = same ? 1 : 0;
}
BENCHMARK(BM_ReplayedThirtySeconds)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AutoplayThirtySeconds)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same run with frames drawn, as in a window: the interface painted, the camera placed,
// the particles moved (the renderer's own work not included).
void BM_AutoplayThirtySecondsDrawn(benchmark::State& state) { AutoplayThirtySeconds(state, true); }
BENCHMARK(BM_AutoplayThirtySecondsDrawn)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

// Bullet alone stepping the level's world for thirty seconds in 0.02 s steps from the same
// start, with nobody at the wheel: the trucks coast to a stop and may fall asleep, so this
// is NOT the same work as the game's run (it is less) and is no floor for it. It shows what
// an idle level of these bodies costs.
void BM_BarePhysicsCoastingThirtySeconds(benchmark::State& state) {
    int level = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Running>(static_cast<int>(state.range(0)), false);
        level = run->level;
        btDiscreteDynamicsWorld& world = run->engine.System<PhysicsWorld>().bulletWorld();
        const float step = Time::fixedDeltaTime();
        state.ResumeTiming();
        for (int i = 0; i < static_cast<int>(kMeasuredSeconds / step + 0.5f); ++i) world.stepSimulation(step, 0, step);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    Label(state, level, kMeasuredSeconds);
}
BENCHMARK(BM_BarePhysicsCoastingThirtySeconds)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
