// Normals of a 5,000-vertex body: a full recompute, and the redo after a dent of a few
// dozen vertices (what the combat dents and repairs run every frame they change a body).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/geometry/Mesh.h"
#include "platform/render/MeshFactory.h"

using namespace engine;

namespace {

// A sphere of about 5,000 vertices, so every vertex has neighbours all round.
std::shared_ptr<Mesh> Body() {
    auto mesh = MeshFactory::Sphere(1.f, 70, 70);
    mesh->RecalculateNormals();
    return mesh;
}

// A dent: `count` vertices from `first` pushed in by 3 %.
VertexRange Dent(Mesh& mesh, int first, int count) {
    auto& v = mesh.mutableVertices();
    for (int i = first; i < first + count; ++i) v[static_cast<std::size_t>(i)] *= 0.97f;
    return {first, count};
}

void BM_RecalculateNormalsFull(benchmark::State& state) {
    auto mesh = Body();
    state.counters["vertices"] = mesh->vertexCount();
    for (auto _ : state) {
        mesh->RecalculateNormals();
        benchmark::DoNotOptimize(mesh->normals().data());
    }
}
BENCHMARK(BM_RecalculateNormalsFull)->Unit(benchmark::kMicrosecond);

void BM_RecalculateNormalsAfterDent(benchmark::State& state) {
    auto mesh = Body();
    const int count = static_cast<int>(state.range(0));
    int first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const VertexRange dent = Dent(*mesh, first, count);
        first = (first + 997) % (mesh->vertexCount() - count);
        state.ResumeTiming();
        mesh->RecalculateNormals(dent);
        benchmark::DoNotOptimize(mesh->normals().data());
    }
}
BENCHMARK(BM_RecalculateNormalsAfterDent)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
