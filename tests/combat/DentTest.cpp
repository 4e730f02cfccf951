/*
 * Checks how truck bodies are dented and repaired, first on bare meshes and then on whole trucks.
 * The mesh tests compare DeformableMesh with the plain vertex-by-vertex rule or with known limits,
 * and also check the bounds and normals it keeps up to date. The truck tests use the arena
 * fixture: they send contacts straight into EnemyDamage, or ram one truck with another and let the
 * physics produce the contacts. Time moves there through engine ticks, while the mesh tests call
 * the repair themselves, frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/CombatScene.h"
#include "combat/DeformableMesh.h"
#include "combat/EnemyDamage.h"
#include "combat/HealthScript.h"
#include "combat/MassDropTimer.h"
#include "combat/PlayerDents.h"
#include "platform/core/Random.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {

// A single NaN or infinite coordinate gives false; an empty list gives true.
bool AllFinite(const std::vector<Vector3>& v) {
    for (const Vector3& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

// The largest distance between vertices of equal index. The loop runs over a, so b must be at
// least as long; empty lists give 0. A NaN distance compares false inside std::max and leaves m
// unchanged, so finiteness is a matter for AllFinite.
float MaxOffset(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    float m = 0.f;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, glm::length(a[i] - b[i]));
    return m;
}

// Each case keeps two sets of vertices, one dented by the fast path and one by DentReference, and
// feeds both the same points, impact, settings and seed. Dents pile up within a case, so a
// difference in an early one would carry on to the final comparison.
TEST(DeformableMeshTest, TheNearVertexPathGivesTheSameShapeAsTheVertexByVertexRule) {
    struct Case {
        const char* name;
        DeformableMesh::Settings settings;
        Vector3 impact;
        int dents;
        float spread = 1.f;     // points scattered over the body's box times this
        bool prepared = false;  // grid built up front rather than at the first near point
    } cases[] = {
        {"bounded dents", {0.5f, 1.f, 0.5f}, {0.f, 0.f, -0.4f}, 6},
        {"no bound", {0.5f, 1.f, 0.f}, {0.3f, 0.f, -0.5f}, 6},
        {"wide radius, strong", {1.2f, 3.f, 0.3f}, {-0.9f, 0.2f, 0.f}, 4},
        {"points around the body, some beyond reach", {0.5f, 1.f, 0.5f}, {0.f, 0.f, -0.4f}, 10, 1.6f},
        {"prepared, then a new radius", {0.7f, 1.f, 0.5f}, {0.2f, 0.f, -0.4f}, 6, 1.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshFactory::SubdividedBox({2.2f, 0.7f, 4.2f}, 12);
        DeformableMesh fast(mesh);
        // Prepare gets the default settings while the dents below come with a radius of 0.7, so a
        // grid built early must not fix the radius for good.
        if (c.prepared) fast.Prepare({});
        // A copy, so that dents made through the fast path do not reach it.
        std::vector<Vector3> plain = mesh->vertices();
        Random::InitState(7);
        // Half the box's size times the spread. With 1.6 the x range is 1.76, up to 0.66 outside
        // the side at 1.1 and so further than the radius of 0.5.
        const float x = 1.1f * c.spread, y = 0.35f * c.spread, z = 2.1f * c.spread;
        for (int d = 0; d < c.dents; ++d) {
            std::vector<Vector3> points;
            for (int k = 0; k < 4; ++k)
                points.push_back({Random::Range(-x, x), Random::Range(-y, y), Random::Range(-z, z)});
            // Drawn once and handed to both calls; with separate seeds the jitter would differ and
            // the shapes could not be equal.
            const std::uint32_t seed = Random::NextUInt();
            const float cos = 0.8f;
            // The w part comes first, so this is the identity: the impact is not turned.
            const Quaternion rot(1.f, 0.f, 0.f, 0.f);
            fast.Dent(points, c.impact, cos, rot, c.settings, seed);
            DeformableMesh::DentReference(plain, fast.originalVertices(), points, c.impact, cos, rot, c.settings, seed);
        }
        // If nothing had moved, the comparison below would hold without proving anything.
        ASSERT_GT(fast.movedVertexCount(), 0);
        // Compared with exactly 0, not a tolerance: the fast path has to give the same floats as
        // the rule.
        EXPECT_EQ(MaxOffset(mesh->vertices(), plain), 0.f);
    }
}

TEST(DeformableMeshTest, TheRuleMovesNearVerticesByTheFalloffAndLeavesFarOnesAlone) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices({{0.25f, 0.f, 0.f}, {0.5f, 0.f, 0.f}, {0.9f, 0.f, 0.f}});
    DeformableMesh dm(mesh);
    // A maximum of 0 means no bound, so the falloff is measured without being cut short.
    DeformableMesh::Settings s{0.5f, 1.f, 0.f};
    const Vector3 impact(0.f, 0.f, 1.f);
    // The point is the origin, so each vertex's x is its distance from it. At 0.25 of a 0.5 radius
    // the falloff is 0.5; times a cos of 0.5 and an impact of 1 that gives a shift of 0.25 along
    // z.
    dm.Dent({Vector3(0.f)}, impact, 0.5f, Quaternion(1.f, 0.f, 0.f, 0.f), s, 42);
    const Vector3 moved = mesh->vertices()[0] - Vector3(0.25f, 0.f, 0.f);
    // Half of the impact times cos, give or take the jitter (1/500 at full strength).
    const Vector3 expected = impact * 0.5f * 0.5f;
    EXPECT_NEAR(moved.z, expected.z, 1.f / 500.f + 1e-5f);
    EXPECT_LE(glm::length(moved - expected), 1.f / 500.f + 1e-5f);
    EXPECT_EQ(mesh->vertices()[1], Vector3(0.5f, 0.f, 0.f)) << "at exactly the radius nothing moves";
    EXPECT_EQ(mesh->vertices()[2], Vector3(0.9f, 0.f, 0.f));
}

TEST(DeformableMeshTest, DentsStayWithinTheMaximumOrGrowWithoutOne) {
    // The same 40 hits run once with a bound of 0.5 and once with 0, which means none. The contact
    // point travels from z 1.0 to z -2.9 in steps of 0.1, following the dented surface inwards so
    // that it stays within reach.
    for (float maximum : {0.5f, 0.f}) {
        auto mesh = MeshFactory::SubdividedBox({2.f, 1.f, 2.f}, 8);
        DeformableMesh dm(mesh);
        // The other truck pushes deeper with every hit.
        for (int i = 0; i < 40; ++i)
            dm.Dent({Vector3(0.f, 0.f, 1.f - 0.1f * static_cast<float>(i))}, {0.f, 0.f, -0.3f}, 1.f,
                    Quaternion(1.f, 0.f, 0.f, 0.f), {0.5f, 1.f, maximum}, static_cast<std::uint32_t>(i));
        const float worst = MaxOffset(mesh->vertices(), dm.originalVertices());
        if (maximum > 0.f)
            EXPECT_LE(worst, maximum + 1e-5f);
        else
            EXPECT_GT(worst, 1.f);
    }
}

TEST(DeformableMeshTest, DegenerateImpactsMoveNothingAndWriteNoNaN) {
    auto mesh = MeshFactory::SubdividedBox({2.f, 1.f, 2.f}, 4);
    DeformableMesh dm(mesh);
    // A copy taken before the hits; a reference would follow the mesh and always compare equal.
    const auto before = mesh->vertices();
    const float nan = std::nanf("");
    // In turn: a NaN impact, a NaN cos, a NaN point and a radius of 0. Each spoils one input and
    // keeps the others ordinary, so each has to be turned away by itself.
    dm.Dent({Vector3(0.f, 0.f, 1.f)}, {nan, 0.f, 0.f}, 1.f, Quaternion(1.f, 0.f, 0.f, 0.f), {}, 1);
    dm.Dent({Vector3(0.f, 0.f, 1.f)}, {0.f, 0.f, -1.f}, nan, Quaternion(1.f, 0.f, 0.f, 0.f), {}, 1);
    dm.Dent({Vector3(nan)}, {0.f, 0.f, -1.f}, 1.f, Quaternion(1.f, 0.f, 0.f, 0.f), {}, 1);
    dm.Dent({Vector3(0.f, 0.f, 1.f)}, {0.f, 0.f, -1.f}, 1.f, Quaternion(1.f, 0.f, 0.f, 0.f), {0.f, 1.f, 0.5f}, 1);
    // NaN is not equal to itself, so this would also fail if a NaN had been written.
    EXPECT_EQ(mesh->vertices(), before);
    EXPECT_TRUE(AllFinite(mesh->normals()));
}

TEST(DeformableMeshTest, NormalsAfterADentAndTheRepairMatchAFullRecalculation) {
    auto mesh = MeshFactory::SubdividedBox({2.f, 1.f, 3.f}, 10);
    DeformableMesh dm(mesh);
    dm.Dent({Vector3(0.3f, 0.2f, 1.5f), Vector3(-0.5f, 0.f, 1.5f)}, {0.f, 0.f, -0.3f}, 1.f,
            Quaternion(1.f, 0.f, 0.f, 0.f), {}, 9);
    // Recalculates on a copy, leaving the mesh under test with the normals that denting or
    // repairing gave it. The assertion ends the lambda at the first bad index, not the whole test.
    const auto check = [&] {
        Mesh full = *mesh;
        full.RecalculateNormals();
        for (size_t i = 0; i < full.normals().size(); ++i)
            ASSERT_NEAR(glm::length(full.normals()[i] - mesh->normals()[i]), 0.f, 1e-4f) << i;
    };
    check();
    // Pulled outwards too: the bounds still hold every vertex.
    dm.Dent({Vector3(0.9f, 0.4f, 1.5f)}, {0.4f, 0.4f, 0.6f}, 1.f, Quaternion(1.f, 0.f, 0.f, 0.f), {0.5f, 1.f, 0.f}, 3);
    for (const Vector3& v : mesh->vertices()) {
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(v, mesh->bounds().min())));
        ASSERT_TRUE(glm::all(glm::lessThanEqual(v, mesh->bounds().max())));
    }
    // Each step leaves 96 percent of the gap, so an offset of 0.3 needs 123 frames to fall below
    // the 0.002 tolerance. The cap of 1000 ends the loop should the repair never report that it is
    // done.
    int frames = 0;
    while (dm.RepairStep(0.02f, 0.002f) && frames < 1000) ++frames;
    check();
    EXPECT_LT(MaxOffset(mesh->vertices(), dm.originalVertices()), 0.002f);
    EXPECT_GT(frames, 10) << "the repair closes the gap by 2 x dt a frame";
}

TEST(DeformableMeshTest, DentsBetweenRepairFramesAndAfterANewRadiusStillFollowTheRule) {
    auto mesh = MeshFactory::SubdividedBox({2.2f, 0.7f, 4.2f}, 12);
    DeformableMesh fast(mesh);
    std::vector<Vector3> plain = mesh->vertices();
    // A reference to the undented shape, while plain is a copy that is dented and repaired by hand
    // alongside the fast mesh.
    const auto& original = fast.originalVertices();
    const Quaternion none(1.f, 0.f, 0.f, 0.f);
    const auto repair = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            fast.RepairStep(0.02f, 0.002f);
            // The repair rule written out: 2 x 0.02 s gives the 0.04. It has to change together
            // with the time step passed to RepairStep, or the two shapes drift apart.
            for (size_t j = 0; j < plain.size(); ++j) plain[j] += (original[j] - plain[j]) * 0.04f;
        }
    };
    const auto dent = [&](const std::vector<Vector3>& points, const DeformableMesh::Settings& s, std::uint32_t seed) {
        fast.Dent(points, {0.2f, 0.1f, -0.4f}, 0.9f, none, s, seed);
        DeformableMesh::DentReference(plain, original, points, {0.2f, 0.1f, -0.4f}, 0.9f, none, s, seed);
    };
    // Limits are inclusive, since the outermost vertices lie exactly on the bounds.
    const auto holds = [&] {
        for (const Vector3& v : mesh->vertices()) {
            if (!glm::all(glm::greaterThanEqual(v, mesh->bounds().min())) ||
                !glm::all(glm::lessThanEqual(v, mesh->bounds().max())))
                return false;
        }
        return true;
    };
    dent({{0.f, 0.f, 2.1f}, {0.3f, 0.2f, 2.1f}}, {0.5f, 1.f, 0.5f}, 1);
    repair(3);
    dent({{0.2f, 0.1f, 2.f}}, {0.5f, 1.f, 0.5f}, 2);
    // Shows that the second dent started from the partly repaired positions and not from the
    // dented or the original ones.
    EXPECT_EQ(MaxOffset(mesh->vertices(), plain), 0.f);
    // A wider radius rebuilds the grid over the dented shape.
    dent({{-0.4f, 0.f, 2.1f}, {1.1f, 0.3f, 1.8f}}, {0.8f, 2.f, 0.f}, 3);
    repair(2);
    dent({{1.1f, 0.f, 1.6f}}, {0.8f, 2.f, 0.f}, 4);
    EXPECT_EQ(MaxOffset(mesh->vertices(), plain), 0.f);
    EXPECT_TRUE(holds());

    // Back in shape, the bounds fit the mesh again rather than every dent it ever had.
    int frames = 0;
    while (fast.RepairStep(0.02f, 0.002f) && frames < 1000) ++frames;
    // Bounds worked out afresh on a copy, to compare with those the repair left behind.
    Mesh snug = *mesh;
    snug.RecalculateBounds();
    EXPECT_EQ(mesh->bounds().center, snug.bounds().center);
    EXPECT_EQ(mesh->bounds().extents, snug.bounds().extents);
    // The repair stops within its tolerance, so small offsets may remain; Restore has to bring
    // back the exact original floats. Both sides then start again from the same shape.
    fast.Restore();
    EXPECT_EQ(mesh->vertices(), original);
    plain = original;
    // Back to the first radius after the 0.8 one: neither the wider grid nor the earlier dents may
    // show in the result.
    dent({{0.f, 0.f, 2.1f}}, {0.5f, 1.f, 0.5f}, 5);
    EXPECT_EQ(MaxOffset(mesh->vertices(), plain), 0.f);
}

struct DentFixture : combat_scene::Fixture {};

TEST_F(DentFixture, EveryTruckDentsAMeshOfItsOwn) {
    auto shared = MeshFactory::SubdividedBox({2.f, 1.f, 4.f}, 6);
    std::vector<GameObject*> trucks;
    for (int i = 0; i < 2; ++i) {
        GameObject& t = Opponent({i * 10.f, 5.f, 0.f});
        GameObject& panel = t.CreateChild("Panel");
        panel.AddComponent<MeshFilter>(shared);
        trucks.push_back(&t);
    }
    // The panels were added after the trucks had been equipped, so the switch to a mesh of their
    // own has to happen by the end of this step.
    Steps(1);
    auto* a = trucks[0]->transform().Find("Panel")->GetComponent<MeshFilter>();
    auto* b = trucks[1]->transform().Find("Panel")->GetComponent<MeshFilter>();
    // Pointers are compared: the shared mesh must stay out of both trucks, or a dent in one would
    // show on the other.
    EXPECT_NE(a->mesh(), shared);
    EXPECT_NE(a->mesh(), b->mesh());
}

TEST_F(DentFixture, AContactAtFiveMetresASecondDentsAndJustBelowDoesNothing) {
    GameObject& enemy = Opponent({0.f, 5.f, 0.f});
    Steps(1);
    auto& damage = *enemy.GetComponent<EnemyDamage>();
    const Vector3 front = enemy.transform().TransformPoint({0.f, 1.55f, 2.1f});
    struct Case {
        float speed;
        bool dents;
    } cases[] = {{4.99f, false}, {5.f, true}};
    for (const Case& c : cases) {
        // Set before each contact because a dent clears it; still true afterwards means that the
        // hit was ignored. Here 4.99 m/s leaves it set and 5 m/s clears it, so the limit itself
        // counts as a dent.
        damage.sleep = true;
        damage.OnCollisionEnter(Contact(nullptr, {0.f, 0.f, -c.speed}, front, {0.f, 0.f, -1.f}));
        EXPECT_EQ(!damage.sleep, c.dents) << c.speed;
    }
    // Along the truck's up axis (a landing on the wheels): no dent, and nothing not a number.
    damage.sleep = true;
    damage.OnCollisionEnter(Contact(nullptr, {0.f, -30.f, 0.f}, front, {0.f, 1.f, 0.f}));
    EXPECT_TRUE(damage.sleep);
    for (int i = 0; i < damage.dents().meshCount(); ++i) {
        // A slot may hold no mesh, so the pointer is tested before use.
        if (DeformableMesh* m = damage.dents().mesh(i)) {
            EXPECT_TRUE(AllFinite(m->mesh()->vertices()));
        }
    }
}

TEST_F(DentFixture, AHardHitDropsTheOpponentsMassAndItComesBackToItsOwn) {
    GameObject& player = Player({-10.f, 5.f, 0.f});
    GameObject& enemy = Opponent({0.f, 5.f, 0.f});
    Steps(1);
    RigidBody& body = *enemy.GetComponent<RigidBody>();
    body.mass(1800.f);
    auto& damage = *enemy.GetComponent<EnemyDamage>();
    damage.OnCollisionEnter(Contact(&player, {25.f, 0.f, 0.f}, enemy.transform().position()));
    EXPECT_FLOAT_EQ(body.mass(), 1800.f) << "25 m/s is not above 25";
    damage.OnCollisionEnter(Contact(&player, {26.f, 0.f, 0.f}, enemy.transform().position()));
    EXPECT_FLOAT_EQ(body.mass(), EnemyDamage::kDropSelf);
    // The second drop comes one second into the first, while the body still has the reduced mass.
    // Remembering the mass at that moment would later restore kDropSelf instead of 1800.
    Seconds(1.f);
    // A second drop meanwhile does not make the reduced mass the one restored.
    damage.OnCollisionEnter(Contact(&player, {30.f, 0.f, 0.f}, enemy.transform().position()));
    Seconds(2.2f);
    EXPECT_FLOAT_EQ(body.mass(), 1800.f);

    // Switched off mid-drop: the truck gets its own mass back at once.
    damage.OnCollisionEnter(Contact(&player, {30.f, 0.f, 0.f}, enemy.transform().position()));
    // Disabling the component alone leaves the reduced mass in place; switching off the whole
    // truck gives it back. The two differ because a wreck disables EnemyDamage while its truck is
    // still active.
    damage.enabled(false);
    EXPECT_FLOAT_EQ(body.mass(), EnemyDamage::kDropSelf);
    enemy.SetActive(false);
    EXPECT_FLOAT_EQ(body.mass(), 1800.f);
}

TEST_F(DentFixture, RammingDentsBothBodiesAndTheRepairButtonPullsThePlayersOut) {
    Ground();
    GameObject& player = Player({0.f, 0.4f, -16.f});
    // Turned by 90 degrees to be hit on its side, with health high enough on both trucks that the
    // ram does not end in a wreck.
    GameObject& enemy = Opponent({0.f, 0.4f, 0.f}, 90.f, 5000.f);
    player.GetComponent<HealthScript>()->startingHealth = 5000.f;
    // 0.6 s for the trucks to settle on the ground before the run-up.
    Steps(30);
    const auto offsets = [](const TruckDents& d) {
        float m = 0.f;
        for (int i = 0; i < d.meshCount(); ++i)
            if (DeformableMesh* mesh = d.mesh(i))
                m = std::max(m, MaxOffset(mesh->mesh()->vertices(), mesh->originalVertices()));
        return m;
    };
    ASSERT_GT(enemy.GetComponent<EnemyDamage>()->dents().meshCount(), 0);
    // 16 m apart at 16 m/s: contact comes within about a second, inside the 1.6 s stepped below.
    player.GetComponent<RigidBody>()->velocity({0.f, 0.f, 16.f});
    Steps(80);
    EXPECT_GT(offsets(enemy.GetComponent<EnemyDamage>()->dents()), 0.01f);
    const TruckDents& own = player.GetComponent<PlayerDents>()->dents();
    ASSERT_GT(offsets(own), 0.01f);
    auto& vc = *player.GetComponent<VehicleController>();
    // A request that the repair clears itself when it is done, as checked below. Six seconds are
    // 300 frames; at 2 x dt a frame an offset of 0.5 is below 0.002 after 136.
    vc.repairNow(true);
    Seconds(6.f);
    EXPECT_FALSE(vc.repairNow());
    EXPECT_LT(offsets(own), 0.002f);
}

}  // namespace
