// Frame cost of the sandbox arena at 1280x720. Needs a display; under CI run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render_bench
// (Mesa llvmpipe). Without a display the windowed cases are skipped.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/SandboxScene.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MipChain.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/services/Device.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.f / 60.f;

struct Rig {
    Window window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Engine> engine;
    std::string error;

    bool Open() {
        Window::Failure failure;
        if (!window.Open("bench", kWidth, kHeight, false, false, error, failure)) return false;
        renderer = std::make_unique<Renderer>();
        if (!renderer->Initialize(error)) return false;
        Device::SetScreen(window.drawableWidth(), window.drawableHeight(), 96.f);
        engine = std::make_unique<Engine>();
        SceneManager::RegisterScene(SandboxScene::kName, &SandboxScene::Build);
        SceneManager::LoadScene(SandboxScene::kName);
        return true;
    }
    ~Rig() {
        engine.reset();
        renderer.reset();
    }
};

void BM_SandboxFrame(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Rig rig;
    if (!rig.Open()) {
        state.SkipWithError(("no window: " + rig.error).c_str());
        return;
    }
    // The argument is the quality level: 0 has no shadow pass and a shorter view.
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    const int w = rig.window.drawableWidth(), h = rig.window.drawableHeight();
    for (int i = 0; i < 10; ++i) {  // uploads and shader warm-up stay out of the figure
        rig.engine->Tick(kFrame);
        rig.renderer->Render(w, h);
    }
    glFinish();
    for (auto _ : state) {
        rig.engine->Tick(kFrame);
        rig.renderer->Render(w, h);
        glFinish();  // count the GPU's (here llvmpipe's) work, not just the submission
        rig.window.Swap();
    }
    state.counters["draw_calls"] = rig.renderer->stats().drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SandboxFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene's engine frame without drawing, as a headless run has it.
void BM_SandboxTickHeadless(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    engine.System<UISystem>().paint = false;  // as the app runs it headless
    SceneManager::RegisterScene(SandboxScene::kName, &SandboxScene::Build);
    SceneManager::LoadScene(SandboxScene::kName);
    for (auto _ : state) engine.Tick(kFrame);
}
BENCHMARK(BM_SandboxTickHeadless)->Unit(benchmark::kMicrosecond);

// A frame in which the player's body takes a dent: normals redone around it and only the
// changed vertices sent to the GPU (argument 1), or the whole body re-sent (argument 0).
void BM_SandboxFrameWithDent(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Rig rig;
    if (!rig.Open()) {
        state.SkipWithError(("no window: " + rig.error).c_str());
        return;
    }
    GameObject* player = GameObject::FindWithTag(SandboxScene::kPlayerTag);
    Transform* bodyNode = player ? player->transform().Find("Body") : nullptr;
    MeshFilter* filter = bodyNode ? bodyNode->gameObject().GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->sharedMesh()) {
        state.SkipWithError("no truck body");
        return;
    }
    Mesh& body = *filter->sharedMesh();
    const int w = rig.window.drawableWidth(), h = rig.window.drawableHeight();
    for (int i = 0; i < 10; ++i) {
        rig.engine->Tick(kFrame);
        rig.renderer->Render(w, h);
    }
    const bool partial = state.range(0) == 1;
    int first = 0;
    for (auto _ : state) {
        auto& v = body.mutableVertices();
        const int count = std::min(24, body.vertexCount());
        for (int i = first; i < first + count; ++i) v[static_cast<std::size_t>(i)] *= 0.999f;
        if (partial) {
            body.RecalculateNormals({first, count});
        } else {
            body.RecalculateNormals();
        }
        first = (first + 37) % std::max(1, body.vertexCount() - count);
        rig.engine->Tick(kFrame);
        rig.renderer->Render(w, h);
        glFinish();
    }
    state.counters["vertices"] = body.vertexCount();
    state.counters["partial_uploads"] = static_cast<double>(rig.renderer->stats().partialMeshUploads);
}
BENCHMARK(BM_SandboxFrameWithDent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Every level below a texture of the given size, made on the CPU as an upload does (the
// interface font's atlas is 1024 x 512; a round button is 128 x 128).
void BM_MipChain(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    MipChain::Level levels[2];
    for (auto _ : state) {
        int lw = w, lh = h, n = 0;
        const std::uint8_t* from = pixels.data();
        while (lw > 1 || lh > 1) {
            MipChain::Level& next = levels[n++ % 2];
            MipChain::Next(from, lw, lh, next);
            lw = next.width;
            lh = next.height;
            from = next.pixels.data();
        }
        benchmark::DoNotOptimize(levels[0].pixels.data());
    }
}
BENCHMARK(BM_MipChain)->Args({1024, 512})->Args({128, 128})->Args({180, 180})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
