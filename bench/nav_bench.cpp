/*
 * Times two navigation costs on one generated level: baking its mesh, and a frame in which N
 * agents steer over it. Both benchmarks get their geometry from the same builder function. The
 * crowd run bakes once before its timed loop, then sets targets, moves the agents and ticks the
 * engine in every iteration.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/vehicle/NavAgent.h"
#include "platform/vehicle/NavCrowd.h"
#include "platform/vehicle/NavMesh.h"
#include "platform/vehicle/NavMeshBuilder.h"

using namespace engine;

namespace {

// An arena-sized level: a 200 m floor with a ring of 24 crates and a central block.
NavMeshBuilder Arena() {
    NavMeshBuilder b;
    b.AddGround(Vector3(0.f), Vector2(200.f, 200.f));
    for (int i = 0; i < 24; ++i) {
        // 0.2618 rad is 15 degrees, so 24 crates close the circle: i = 6 lands at about (60, 1,
        // 0).
        const float a = static_cast<float>(i) * 0.2618f;
        b.AddBox(Vector3(std::sin(a) * 60.f, 1.f, std::cos(a) * 60.f), Vector3(4.f, 2.f, 4.f));
    }
    b.AddBox(Vector3(0.f, 2.f, 0.f), Vector3(20.f, 4.f, 20.f));
    return b;
}

// Baking the level's navigation mesh once at set-up.
void BM_BakeArenaNavMesh(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    // Filled outside the loop, so only Build() is timed.
    const NavMeshBuilder builder = Arena();
    for (auto _ : state) benchmark::DoNotOptimize(builder.Build());
}
BENCHMARK(BM_BakeArenaNavMesh)->Unit(benchmark::kMillisecond);

// One navigation step of N guides that move (as trucks would) and chase moving targets.
void BM_CrowdStep(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine;
    NavCrowd& crowd = engine.System<NavCrowd>();
    crowd.navMesh(Arena().Build());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& go = GameObject::Create("Navigator");
        // Spreads the agents evenly whatever N is: 8 of them stand 45 degrees apart, 20 m outside
        // the crate ring.
        const float a = static_cast<float>(i) * 6.2831f / static_cast<float>(state.range(0));
        go.transform().position(Vector3(std::sin(a) * 80.f, 0.f, std::cos(a) * 80.f));
        NavAgent& agent = go.AddComponent<NavAgent>();
        agent.radius(1.f);
        agent.speed(1.f);
        agents.push_back(&agent);
    }
    int frame = 0;
    for (auto _ : state) {
        // Time comes from the step count, not a clock, so the target's path is the same in every
        // run.
        const float t = static_cast<float>(frame++) * 0.02f;
        const Vector3 target(std::sin(t * 0.3f) * 70.f, 0.f, std::cos(t * 0.3f) * 70.f);
        for (NavAgent* a : agents) {
            a->SetDestination(target);
            // Moved here by hand, before the tick, using the velocity left by earlier ticks.
            a->transform().position(a->transform().position() + a->desiredVelocity() * 0.2f);
        }
        engine.Tick(0.02f);
    }
}
BENCHMARK(BM_CrowdStep)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
