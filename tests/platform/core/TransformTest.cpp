/*
 * Pins down the geometry of transforms: the axis convention, how placements combine down a
 * hierarchy, and how cached world values stay in step with their ancestors. A child's world
 * position is its local one scaled, turned and moved by its parent, and the tests compare this
 * with values worked out by hand. SetParent either keeps the world placement or, when passed
 * false, the local values. The last two tests vary what is read and in which order, since a cached
 * value could otherwise be stale or differ in its last bits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Compares axis by axis with an absolute tolerance, so eps is in the unit of the values: degrees
// for Euler angles, lengths for positions.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesRoundTripAndFollowTheAxisConvention) {
    // X stays at 80 or below. At 90 degrees Y and Z would turn about the same axis, and different
    // triples would describe one rotation, so a round trip could not be compared number by number.
    const Vector3 cases[] = {{0, 90, 0}, {30, 45, 60}, {10, 200, 350}, {0, 0, 90}, {80, 10, 20}};
    for (const Vector3& e : cases) ExpectNear(math::ToEuler(math::Euler(e)), e, 1e-2f);
    // Turning 90 degrees about Y points forward along +X (left-handed, Y up).
    ExpectNear(math::Euler(0, 90, 0) * math::Forward(), math::Right());
    // Z is applied first, then X, then Y.
    const Quaternion q = math::Euler(90, 90, 0);
    // The X turn takes forward to (0, -1, 0), and the Y turn leaves it there. Turning about Y
    // first would give (1, 0, 0) instead, so the check does tell the two orders apart.
    ExpectNear(q * math::Forward(),
               math::AngleAxis(90, math::Up()) * (math::AngleAxis(90, math::Right()) * math::Forward()));
}

TEST(TransformTest, HierarchyPlacementAndReparentingKeepsWorld) {
    Engine engine;
    auto& parent = GameObject::Create("p");
    parent.transform().position({10, 0, 0});
    parent.transform().eulerAngles({0, 90, 0});
    parent.transform().localScale({2, 2, 2});
    auto& child = parent.CreateChild("c");
    child.transform().localPosition({0, 0, 1});

    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by (10, 0, 0).
    // TransformDirection below applies the turn alone, so its result keeps length 1.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(parent.transform().TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});

    // Keeps the world placement by default, so the child's local values take over what it had from
    // the parent, including the scale of 2.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    ExpectNear(child.transform().forward(), {1, 0, 0});

    auto& other = GameObject::Create("o");
    other.transform().position({0, 5, 0});
    // The child was a root, so its local position is (12, 0, 0). Kept under a parent at (0, 5, 0),
    // it puts the child at (12, 5, 0).
    child.transform().SetParent(&other.transform(), false);
    // Without keeping the world placement, the local values stay.
    ExpectNear(child.transform().position(), {12, 5, 0});

    // A cycle is refused.
    other.transform().SetParent(&child.transform());
    EXPECT_EQ(other.transform().parent(), nullptr);
}

TEST(TransformTest, MovingAParentMovesAndVersionsTheChildren) {
    Engine engine;
    auto& parent = GameObject::Create("p");
    auto& child = parent.CreateChild("c");
    child.transform().localPosition({1, 0, 0});
    // Versions are compared for inequality alone. The test relies on a change, not on how far the
    // number moves.
    const auto before = child.transform().version();
    parent.transform().position({0, 3, 0});
    EXPECT_NE(child.transform().version(), before);
    ExpectNear(child.transform().position(), {1, 3, 0});
}

// World placements and turns are cached: whatever is read in between, a grandchild follows
// every move of its ancestors, in place, turn and version.
TEST(TransformTest, CachedPlacementsFollowEveryMoveHoweverTheyAreRead) {
    Engine engine;
    auto& root = GameObject::Create("root");
    auto& mid = root.CreateChild("mid");
    auto& leaf = mid.CreateChild("leaf");
    mid.transform().localPosition({0, 0, 2});
    leaf.transform().localPosition({1, 0, 0});
    // Chooses what is read between moves, and so which cached values are refreshed and which are
    // left out of date. The entries with three values leave inverse false.
    struct Read {
        bool version, position, rotation, inverse = false;
    };
    for (const Read read : {Read{false, false, false}, Read{true, false, false}, Read{false, true, false},
                            Read{false, false, true}, Read{false, false, false, true}, Read{true, true, true, true}}) {
        // Puts the root back to the start, and the reads after it fill the leaf's caches, so each
        // pattern begins from the same filled state.
        root.transform().SetPositionAndRotation({0, 0, 0}, math::Euler(0, 0, 0));
        (void)leaf.transform().position();
        (void)leaf.transform().rotation();
        std::uint64_t seen = leaf.transform().version();
        for (int turn = 1; turn <= 3; ++turn) {
            root.transform().SetPositionAndRotation({0, static_cast<float>(turn), 0}, math::Euler(0, 90.f * turn, 0));
            const std::uint64_t now = leaf.transform().version();
            EXPECT_NE(now, seen) << "move " << turn;
            // Carried forward so that each move is compared with the one before it, not just with
            // the starting version.
            seen = now;
            if (read.position) (void)leaf.transform().position();
            if (read.rotation) (void)leaf.transform().forward();
            if (read.version) (void)mid.transform().version();
            // The leaf is a direct child of mid, so this has to give back its local position after
            // any move. A stale inverse on mid would show up here.
            if (read.inverse) ExpectNear(mid.transform().InverseTransformPoint(leaf.transform().position()), {1, 0, 0});
        }
        // Three quarter turns about Y: local +Z points along world -X, local +X along +Z.
        ExpectNear(leaf.transform().position(), {-2, 3, 1});
        ExpectNear(leaf.transform().forward(), {-1, 0, 0});
    }
    // Re-parented under a moved, unread parent: the new parent's placement counts.
    auto& other = GameObject::Create("other");
    other.transform().position({10, 0, 0});
    leaf.transform().SetParent(&other.transform(), false);
    // Moved again with nothing read since the re-parenting. The leaf keeps its local (1, 0, 0) and
    // lands at 21, and the old root's turn no longer counts.
    other.transform().position({20, 0, 0});
    ExpectNear(leaf.transform().position(), {21, 0, 0});
    ExpectNear(leaf.transform().forward(), {0, 0, 1});
}

// A place read before anything builds the world matrix is that matrix's last column to the
// bit, signed zeros included: for a root, under a turned and scaled parent, two levels down.
TEST(TransformTest, APlaceReadAloneIsTheWorldMatrixColumnToTheBit) {
    Engine engine;
    struct Case {
        Vector3 parentAt, parentTurn, parentScale, at;
        bool parented, grandchild;
    };
    const Case cases[] = {
        {{}, {}, {1, 1, 1}, {-0.f, 0.f, -0.f}, false, false},
        {{}, {}, {1, 1, 1}, {3.25f, -7.5f, 1e-7f}, false, false},
        {{}, {}, {1, 1, 1}, {1e6f, -1e-6f, 0.3f}, false, false},
        {{10, -2, 0.1f}, {0, 90, 0}, {2, 2, 2}, {0.3f, -0.f, 1.7f}, true, false},
        {{-3.3f, 0.7f, 9.1f}, {12, 203, -41}, {0.5f, 1.5f, 3}, {-0.f, 4.1f, -0.2f}, true, false},
        {{1, 2, 3}, {30, 45, 60}, {1, 1, 1}, {0.1f, 0.2f, -0.3f}, true, true},
    };
    for (const Case& c : cases) {
        auto& top = GameObject::Create("top");
        top.transform().position(c.parentAt);
        top.transform().eulerAngles(c.parentTurn);
        top.transform().localScale(c.parentScale);
        // Points at the object under test: the top itself, its child or its grandchild. For a
        // root, the localPosition call further down replaces the position set from parentAt.
        Transform* t = &top.transform();
        if (c.parented) t = &t->gameObject().CreateChild("child").transform();
        if (c.grandchild) {
            // The middle level gets an offset and a turn of its own, so that the grandchild's
            // place depends on two real steps.
            t->localPosition({0.4f, -0.9f, 2.2f});
            t->localEulerAngles({5, -70, 15});
            t = &t->gameObject().CreateChild("grandchild").transform();
        }
        t->localPosition(c.at);
        // The object's own turn goes into the matrix but must not affect its place.
        t->localEulerAngles({17, 33, -8});
        // Has to come before localToWorldMatrix. Once the matrix is built, the position could be
        // taken from it and the comparison would prove nothing.
        const Vector3 alone = t->position();
        const Vector3 column(t->localToWorldMatrix()[3]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(alone[i], column[i]) << "case at " << c.at.x << "," << c.at.y << "," << c.at.z << " axis " << i;
            // EXPECT_EQ treats -0 and 0 as equal, so the sign is compared separately.
            EXPECT_EQ(std::signbit(alone[i]), std::signbit(column[i])) << "axis " << i;
        }
    }
}

}  // namespace
