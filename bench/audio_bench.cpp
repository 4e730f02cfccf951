#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "audio/ClipLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Mixes one second of audio per iteration in 20 ms blocks, as the frames would: the
// real-time cost of the mix is this time per second.
void MixSeconds(benchmark::State& state, AudioMixer& mixer) {
    constexpr int kBlock = AudioMixer::kOutputRate / 50;
    std::vector<float> out(kBlock * AudioMixer::kChannels);
    for (auto _ : state) {
        for (int b = 0; b < 50; ++b) mixer.Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["sources"] = mixer.activeSourceCount();
}

AudioSource& Looping(std::string_view clip, float volume) {
    auto& src = GameObject::Create("source").AddComponent<AudioSource>();
    src.clip(ClipLibrary::Get(clip));
    src.loop(true);
    src.volume(volume);
    return src;
}

// 16 looping sources. Arg(1) gives every source its own pitch (engines, resampled), Arg(0)
// plays them all at their own speed.
void BM_MixOneSecond16Sources(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    GameObject::Create("ears").AddComponent<AudioListener>();
    const std::string_view names[] = {ClipLibrary::kMenuMusic, ClipLibrary::kEngineLoop, ClipLibrary::kCrowd,
                                      ClipLibrary::kBoost};
    for (int i = 0; i < 16; ++i) {
        auto& src = Looping(names[i % 4], 0.2f);
        if (state.range(0) == 1) src.pitch(0.7f + 0.09f * i);
        src.Play();
    }
    MixSeconds(state, engine.System<AudioMixer>());
}
BENCHMARK(BM_MixOneSecond16Sources)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 32 looping sources, resampled, on both buses. Arg(0) keeps the sum under full scale, so the
// limiter only watches; Arg(1) plays every source at full volume, so it holds the mix down
// all along.
void BM_MixOneSecond32Sources(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    GameObject::Create("ears").AddComponent<AudioListener>();
    const std::string_view names[] = {ClipLibrary::kGameplayMusic, ClipLibrary::kEngineLoop, ClipLibrary::kCrowd,
                                      ClipLibrary::kCountdownBeep};
    for (int i = 0; i < 32; ++i) {
        auto& src = Looping(names[i % 4], state.range(0) == 1 ? 1.0f : 0.03f);
        src.pitch(0.7f + 0.02f * i);
        if (i % 4 == 0) src.bus(AudioBus::Music);
        src.Play();
    }
    auto& mixer = engine.System<AudioMixer>();
    MixSeconds(state, mixer);
    state.counters["limiter_gain"] = mixer.limiterGain();
}
BENCHMARK(BM_MixOneSecond32Sources)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The headless path: a second of real time with 16 sources, no output to render.
void BM_AdvanceOneSecondHeadless(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    for (int i = 0; i < 16; ++i) Looping(ClipLibrary::kEngineLoop, 1.0f).Play();
    for (auto _ : state)
        for (int f = 0; f < 50; ++f) engine.Tick(0.02f);
}
BENCHMARK(BM_AdvanceOneSecondHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
