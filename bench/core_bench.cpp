/*
 * Measures what 10,000 routines cost an Engine per frame, once with every routine resuming and
 * once with every routine still waiting. Both benchmarks start their routines on Waiter components
 * before the timed loop, so an iteration is a single Tick.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct Waiter : Component {
    long resumes = 0;
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    // The wait of 1e9 seconds cannot run out here, since the benchmark ticks with a delta of 0.
    Routine Sleeper() { co_await WaitSeconds(1e9f); }
};

// 10,000 routines each resumed once per frame: the cost of one frame's resumption pass.
void BM_Resume10kRoutines(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    auto& go = GameObject::Create("waiters");
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 100; ++i) waiters.push_back(&go.AddComponent<Waiter>());
    // 100 components with 100 routines each make the 10,000, where the sleepers below all share
    // one component.
    for (auto* w : waiters)
        for (int i = 0; i < 100; ++i) w->StartRoutine(w->Loop());
    for (auto _ : state) engine.Tick(0.0f);
    state.counters["routines"] = engine.routineCount();
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

// 10,000 routines whose wait has not ended: the cost of checking them.
void BM_Check10kWaitingRoutines(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    auto& w = GameObject::Create("sleepers").AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w.StartRoutine(w.Sleeper());
    for (auto _ : state) engine.Tick(0.0f);
}
BENCHMARK(BM_Check10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
