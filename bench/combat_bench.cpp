// Combat costs.
//  - BM_DentNearVertices / BM_DentVertexByVertex: one dent of a 5,000-vertex body at four
//    contact points, the game's way (grid of the undamaged shape, normals redone around the
//    dent) against the plain rule over every vertex; both give the same shape, checked first.
//  - BM_RepairStep: one repair frame of that body after a frontal crash.
//  - BM_ArenaStep: one fixed step of an arena with the player, 16 opponents and 50 props,
//    with every game component and without them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "combat/BoostEffect.h"
#include "combat/CarStunts.h"
#include "combat/DeformableMesh.h"
#include "combat/EnemyDamage.h"
#include "combat/HealthScript.h"
#include "combat/MassDropTimer.h"
#include "combat/PlayerDents.h"
#include "combat/ProbesDamage.h"
#include "combat/StuntCamHandler.h"
#include "combat/TruckContactStep.h"
#include "content/LevelPropBuilder.h"
#include "content/TruckBuilder.h"
#include "content/TruckCombat.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFactory.h"
#include "platform/services/PrefStore.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

const Quaternion kNoTurn(1.f, 0.f, 0.f, 0.f);
const Vector3 kImpact(0.f, 0.f, -0.35f);
constexpr float kCos = 0.9f;

std::shared_ptr<Mesh> Body() { return MeshFactory::SubdividedBox({2.2f, 0.7f, 4.2f}, 28); }

// Four points of a frontal hit, at the corners of the touching patch as the solver reports
// them for two boxes.
std::vector<Vector3> Contacts() {
    return {{-0.9f, -0.25f, 2.1f}, {0.1f, -0.25f, 2.1f}, {0.1f, 0.3f, 2.1f}, {-0.9f, 0.3f, 2.1f}};
}

bool SameShape(const std::vector<Vector3>& a, const std::vector<Vector3>& b, float tolerance = 0.f) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (glm::length(a[i] - b[i]) > tolerance) return false;
    return true;
}

void BM_DentNearVertices(benchmark::State& state) {
    auto mesh = Body();
    DeformableMesh body(mesh);
    const auto points = Contacts();
    {
        Mesh plain = *mesh;
        body.Dent(points, kImpact, kCos, kNoTurn, {}, 11);
        DeformableMesh::DentReference(plain.mutableVertices(), body.originalVertices(), points, kImpact, kCos, kNoTurn,
                                      {}, 11);
        plain.RecalculateNormals();
        if (!SameShape(mesh->vertices(), plain.vertices()) || !SameShape(mesh->normals(), plain.normals(), 1e-5f)) {
            state.SkipWithError("the two dent paths disagree");
            return;
        }
        state.counters["moved"] = body.movedVertexCount();
        body.Restore();
    }
    state.counters["vertices"] = mesh->vertexCount();
    std::uint32_t seed = 0;
    // Timed by hand: putting the body back between dents is not part of a dent.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body.Dent(points, kImpact, kCos, kNoTurn, {}, ++seed);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        body.Restore();
    }
}
BENCHMARK(BM_DentNearVertices)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The plain way to the same result: every vertex against every point, then the normals
// and the bounds of the whole mesh.
void BM_DentVertexByVertex(benchmark::State& state) {
    auto mesh = Body();
    const std::vector<Vector3> original = mesh->vertices();
    const auto points = Contacts();
    std::uint32_t seed = 0;
    for (auto _ : state) {
        std::vector<Vector3>& v = mesh->mutableVertices();
        const auto start = std::chrono::steady_clock::now();
        DeformableMesh::DentReference(v, original, points, kImpact, kCos, kNoTurn, {}, ++seed);
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        mesh->MarkChanged();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        v = original;
    }
}
BENCHMARK(BM_DentVertexByVertex)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RepairStep(benchmark::State& state) {
    auto mesh = Body();
    DeformableMesh body(mesh);
    // A frontal crash: eight hits across the bumper.
    for (int k = 0; k < 8; ++k) {
        const float x = -1.f + 0.28f * static_cast<float>(k);
        body.Dent({{x, 0.f, 2.1f}, {x + 0.1f, 0.2f, 2.1f}, {x, -0.2f, 2.1f}, {x + 0.1f, 0.3f, 2.1f}}, kImpact, kCos,
                  kNoTurn, {}, static_cast<std::uint32_t>(k));
    }
    state.counters["moved"] = body.movedVertexCount();
    for (auto _ : state) benchmark::DoNotOptimize(body.RepairStep(0.02f, 0.002f));
}
BENCHMARK(BM_RepairStep)->Unit(benchmark::kMicrosecond);

// ---- the arena ----

bool IsGame(const Component& c) {
    return dynamic_cast<const HealthScript*>(&c) || dynamic_cast<const EnemyDamage*>(&c) ||
           dynamic_cast<const PlayerDents*>(&c) || dynamic_cast<const TruckContactStep*>(&c) ||
           dynamic_cast<const CarStunts*>(&c) || dynamic_cast<const BoostEffect*>(&c) ||
           dynamic_cast<const StuntCamHandler*>(&c) || dynamic_cast<const MassDropTimer*>(&c);
}

struct Arena {
    std::unique_ptr<PrefStore> previous = PrefStore::Install(PrefStore::OpenInMemory());
    Engine engine;
    std::vector<VehicleController*> trucks;

    Arena() {
        Log::SetMinimumLevel(LogLevel::Error);
        engine.RegisterScene(Constant::GameplayScreen, [](Scene&) {});
        engine.LoadScene(Constant::GameplayScreen);
        engine.Tick(0.02f);
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().position({0.f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>(Vector3(120.f, 1.f, 120.f));
        for (int side = 0; side < 4; ++side) {
            GameObject& wall = GameObject::Create("Wall");
            const float a = 1.5707963f * static_cast<float>(side);
            wall.transform().SetPositionAndRotation({std::sin(a) * 45.f, 1.5f, std::cos(a) * 45.f},
                                                    math::Euler(0.f, a * 57.29578f, 0.f));
            wall.AddComponent<BoxCollider>(Vector3(92.f, 3.f, 1.f));
        }
        const TruckEntry entry;
        for (int i = 0; i < 17; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 17.f;
            const Vector3 at(std::cos(a) * 28.f, 0.5f, std::sin(a) * 28.f);
            const bool player = i == 0;
            GameObject& t = TruckBuilder::Build(entry, player ? "Player" : "Opponent", player ? "Player" : "Enemy", at,
                                                -a * 57.29578f);
            if (player)
                TruckCombat::EquipPlayer(t, entry);
            else
                TruckCombat::EquipOpponent(t, entry, {});
            // Nobody is wrecked: the world stays the same size while it is measured.
            t.GetComponent<HealthScript>()->startingHealth = 1e9f;
            trucks.push_back(t.GetComponent<VehicleController>());
        }
        for (int i = 0; i < 50; ++i) {
            LevelData::Prop p;
            p.kind = i % 2 ? "drum" : "woodbox";
            p.position = {-22.f + static_cast<float>(i % 10) * 5.f, 0.f, -14.f + static_cast<float>(i / 10) * 7.f};
            LevelPropBuilder::Build(p, nullptr);
        }
        for (size_t i = 0; i < trucks.size(); ++i) {
            trucks[i]->gasInput(0.7f);
            trucks[i]->steerInput(i % 2 ? 0.35f : -0.25f);
        }
        for (int i = 0; i < 150; ++i) engine.Tick(0.02f);
    }
    ~Arena() { PrefStore::Install(std::move(previous)); }
};

// The same world stepped with the game's components on and off in turn, so both see the
// same trucks and props (a world of its own would drift apart: drums go, boxes break,
// masses drop). Switching is not timed.
void BM_ArenaStep(benchmark::State& state) {
    Arena arena;
    std::vector<Component*> game;
    for (VehicleController* vc : arena.trucks)
        vc->gameObject().ForEachInTree([&](GameObject& g) {
            for (auto& c : g.components())
                if (IsGame(*c)) game.push_back(c.get());
        });
    for (ProbesDamage* p : GameObject::FindObjectsOfType<ProbesDamage>()) game.push_back(p);
    double on = 0.0, off = 0.0;
    const auto timed = [&] {
        const auto start = std::chrono::steady_clock::now();
        arena.engine.Tick(0.02f);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        const double withGame = timed();
        for (Component* c : game) c->enabled(false);
        const double without = timed();
        for (Component* c : game) c->enabled(true);
        on += withGame;
        off += without;
        state.SetIterationTime(withGame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["with_us"] = on / n * 1e6;
    state.counters["without_us"] = off / n * 1e6;
    state.counters["game_share_pct"] = on > 0.0 ? (on - off) / on * 100.0 : 0.0;
    state.counters["components"] = static_cast<double>(game.size());
}
BENCHMARK(BM_ArenaStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
