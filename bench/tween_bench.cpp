/*
 * Measures what running tweens cost per frame, with no window and only the tweened nodes in the
 * scene. Each benchmark silences the log, builds its own Engine, fills it with endlessly looping
 * tweens and then times either TweenManager::Update alone or a whole Engine::Tick. Where Update
 * alone is timed, one Tick comes first so that starting the tweens stays out of the figure.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

namespace {

// Endless tweens so the count stays put while the benchmark runs.
void MakeMoves(int count) {
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("n" + std::to_string(i)).transform();
        // Durations run from 1 s for i = 0 to 1.999 s for i = 999, so the tweens drift apart
        // instead of all turning round in the same frame.
        Tween::LocalMove(t, Vector3(10.f, 0.f, 0.f), 1.f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
}

void MakeMixed(int count) {
    // A fixed seed makes whatever draws on Random repeat from run to run.
    Random::InitState(1);
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("n" + std::to_string(i)).transform();
        // The remainder deals the four kinds out evenly: a count of 1000 gives 250 of each.
        switch (i % 4) {
            case 0: Tween::LocalMove(t, Vector3(10.f), 1.f).SetLoops(-1, LoopType::Yoyo); break;
            // At 60 frames a second 0.075 s is 4.5 frames, so this quarter reaches its loop ends
            // far more often than the one-second tweens.
            case 1: Tween::LocalRotate(t, Vector3(0.f, 0.f, 15.f), 0.075f).SetLoops(-1, LoopType::Yoyo); break;
            case 2: Tween::Scale(t, 1.1f, 1.f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack); break;
            case 3:
                Tween::ShakeLocalPosition(t, 2.f, Vector3(5.f), 5, 90.f, false, false).SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
}

// The tween pass alone: what 1,000 running tweens cost in one frame.
void BM_AdvanceThousandMoves(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    MakeMoves(static_cast<int>(state.range(0)));
    engine.Tick(1.f / 60.f);  // every tween has started
    TweenManager& manager = TweenManager::Instance();
    for (auto _ : state) manager.Update();
    // Counting one item per tween per pass makes the reported rate read as tweens advanced per
    // second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceThousandMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AdvanceThousandMixed(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    MakeMixed(static_cast<int>(state.range(0)));
    engine.Tick(1.f / 60.f);
    TweenManager& manager = TweenManager::Instance();
    for (auto _ : state) manager.Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceThousandMixed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 1,000 tweens inside 250 sequences of four (two joined pairs each).
void BM_AdvanceThousandInSequences(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    for (int i = 0; i < 250; ++i) {
        Transform& t = GameObject::Create("n" + std::to_string(i)).transform();
        Sequence& seq = Tween::CreateSequence();
        // The first pair runs together for one second and the second pair follows it, so a pass
        // lasts 2 s with two of the four tweens moving at a time.
        seq.Append(Tween::LocalMoveX(t, 5.f, 1.f));
        seq.Join(Tween::LocalRotate(t, Vector3(0.f, 90.f, 0.f), 1.f));
        seq.Append(Tween::LocalMoveY(t, 5.f, 1.f));
        seq.Join(Tween::Scale(t, 2.f, 1.f));
        seq.SetLoops(-1, LoopType::Yoyo);
    }
    engine.Tick(1.f / 60.f);
    TweenManager& manager = TweenManager::Instance();
    for (auto _ : state) manager.Update();
    // The 1000 is 250 sequences times 4 tweens, written out here, so it has to change with the
    // loop above.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AdvanceThousandInSequences)->Unit(benchmark::kMicrosecond);

// A whole engine frame with 1,000 tweens (and nothing else in the scene but their nodes).
void BM_FrameWithThousandTweens(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    MakeMoves(1000);
    for (auto _ : state) engine.Tick(1.f / 60.f);
}
BENCHMARK(BM_FrameWithThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
