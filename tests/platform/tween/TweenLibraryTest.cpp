/*
 * Plays tweens frame by frame on a test engine and compares the values they write with positions
 * worked out from time, ease and loops. A tween is built on a target, given its options in a
 * chain, and then advanced only by engine ticks; callbacks record what happened and when.
 * Sequences take tweens over and place them on a timeline of their own, after which control goes
 * through the sequence. The ease curves are checked directly, without an engine. Log captures hold
 * the warnings and errors expected for misuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/VectorAsserts.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared, so the engine exists before the node is
// created and the transform is taken from a finished node. Keep this order.
struct TweenTest : ::testing::Test {
    Engine engine;
    GameObject& go = GameObject::Create("node");
    Transform& tr = go.transform();

    void Run(float seconds, float step = 0.01f) {
        // Rounding to the nearest frame count matters because a float quotient can land just below
        // a whole number, and plain truncation would then lose a frame. A step that does not
        // divide the time evenly is rounded too: 6.1 s at 0.07 s gives 87 frames, or 6.09 s.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) engine.Tick(step);
    }
};

// ---- eases ----

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (int i = 0; i < Easing::kCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0.f), 0.f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-6f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, -3.f), 0.f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 7.f), 1.f);
        // NaN fails all ordered comparisons, so a clamp may let it through; the curves have to
        // turn it into 0 so that it cannot reach a transform.
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, std::nanf("")), 0.f);
        // Close to the ends the curve is close to its end values (no jumps).
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.f, 0.02f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.f - 1e-4f), 1.f, 0.02f);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Easing::Parse(Easing::Name(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // A failed parse must leave the output argument alone, so a caller can fill in its fallback
    // first.
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(Easing::Parse("Wobbly", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
}

TEST(EasingTest, ShapesOfTheCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutSine, 1.f / 3.f, 0.5f},    {Ease::InSine, 2.f / 3.f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f}, {Ease::OutBounce, 1.f / 2.75f, 1.f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease);

    // Back and elastic curves may leave the range 0 to 1 between their ends, so code that uses an
    // eased value must accept more than 1. The samples run from 0.01 to 0.99 because the exact
    // ends are checked elsewhere.
    float maxBack = 0.f, maxElastic = 0.f, minBounce = 1.f, maxBounce = 0.f;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.f;
        maxBack = std::max(maxBack, Easing::Evaluate(Ease::OutBack, t));
        maxElastic = std::max(maxElastic, Easing::Evaluate(Ease::OutElastic, t));
        minBounce = std::min(minBounce, Easing::Evaluate(Ease::OutBounce, t));
        maxBounce = std::max(maxBounce, Easing::Evaluate(Ease::OutBounce, t));
    }
    EXPECT_GT(maxBack, 1.05f) << "OutBack overshoots";
    EXPECT_GT(maxElastic, 1.1f) << "OutElastic overshoots";
    EXPECT_GE(minBounce, 0.f);
    EXPECT_LE(maxBounce, 1.f + 1e-6f) << "OutBounce never leaves 0..1";
}

// ---- clocks ----

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroAndScaledOnesFreeze) {
    GameObject& other = GameObject::Create("other");
    // SetUpdate(true) puts this tween on the unscaled clock, while the second one stays on the
    // scaled clock. At time scale 0 the first covers 5 of its 10 units in 0.5 s and the second
    // does not move.
    Tween::LocalMove(tr, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Tween::LocalMove(other.transform(), {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Time::timeScale(0.f);
    Run(0.5f);
    EXPECT_NEAR(tr.localPosition().x, 5.f, 1e-3f);
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 0.f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 10.f);
    EXPECT_EQ(Tween::CountTweensOf(tr), 0) << "a complete tween is killed";
    EXPECT_EQ(Tween::CountTweensOf(other.transform()), 1);

    Time::timeScale(0.5f);
    // One real second at scale 0.5 is half a second of tween time, so the frozen tween goes on
    // from 0 to 5 and loses nothing to the freeze.
    Run(1.f);
    EXPECT_NEAR(other.transform().localPosition().x, 5.f, 1e-3f) << "half speed on the scaled clock";
}

TEST_F(TweenTest, ATweenMadeInAnUpdateIsNotAdvancedByTheTimeBeforeIt) {
    // Inside this component go is its own flag and hides the node of the same name in the fixture.
    // The flag is cleared before the tween is made, so only one tween comes out of the updates
    // that follow.
    struct Starter : Component {
        bool go = false;
        void Update() override {
            if (!go) return;
            go = false;
            Tween::LocalMoveX(transform(), 1.f, 1.f).SetEase(Ease::Linear);
        }
    };
    auto& s = go.AddComponent<Starter>();
    engine.Tick(0.1f);
    s.go = true;
    // The tween is made during this 0.25 s frame, and counting the frame against it would put x at
    // 0.25 at once. Only the next tick moves it.
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f) << "made at the end of this frame's time";
    engine.Tick(0.25f);
    EXPECT_NEAR(tr.localPosition().x, 0.25f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheDelayEnds) {
    int starts = 0;
    Tween::LocalMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.3f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f);
    // The start value is read when the delay ends, not when the tween is made. From 4 the way to
    // 10 is 6 units, so half of the 1 s duration gives 4 + 3 = 7; a start read at creation would
    // give 5.
    tr.localPosition({4.f, 0.f, 0.f});  // moved by something else during the delay
    Run(0.2f);
    EXPECT_EQ(starts, 1);
    Run(0.5f);
    EXPECT_NEAR(tr.localPosition().x, 7.f, 1e-3f) << "halfway from 4, where it was at the start";
    Run(1.f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 10.f);
}

// ---- loops ----

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        float at;      // seconds of a 1 s tween from 0 to 10
        float expect;  // x at that time
    } cases[] = {
        {LoopType::Restart, 3, 1.5f, 5.f},     {LoopType::Restart, 3, 3.5f, 10.f},
        {LoopType::Yoyo, 2, 1.25f, 7.5f},      {LoopType::Yoyo, 2, 2.5f, 0.f},
        {LoopType::Yoyo, 3, 3.5f, 10.f},       {LoopType::Incremental, 3, 1.5f, 15.f},
        {LoopType::Incremental, 3, 5.f, 30.f}, {LoopType::Restart, -1, 7.25f, 2.5f},
        {LoopType::Yoyo, -1, 7.25f, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " loops " + std::to_string(c.loops) + " at " +
                     std::to_string(c.at));
        // The node and the tween are made after this engine and driven by its ticks alone, so the
        // seconds of each case count from zero.
        Engine local;
        Transform& t = GameObject::Create("n").transform();
        int steps = 0, completes = 0;
        Tween::LocalMoveX(t, 10.f, 1.f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        const int frames = static_cast<int>(std::lround(c.at / 0.05f));
        for (int i = 0; i < frames; ++i) local.Tick(0.05f);
        EXPECT_NEAR(t.localPosition().x, c.expect, 1e-3f);
        const bool finished = c.loops > 0 && c.at >= c.loops;
        EXPECT_EQ(completes, finished ? 1 : 0);
        // A loop lasts 1 s, so the whole seconds played equal the finished loops, capped at the
        // loop count. The last loop reports its step as well as the completion, and endless tweens
        // (-1) report steps but no completion.
        EXPECT_EQ(steps, finished ? c.loops : static_cast<int>(c.at));
    }
}

TEST_F(TweenTest, EndlessLoopsCompleteAtTheEndOfTheLoopBeingPlayed) {
    int completes = 0;
    Tween& t = Tween::LocalMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    t.OnComplete([&] { ++completes; });
    Run(1.3f);
    // At 1.3 s the second loop is running backward, so its end is x = 0, not 10. An endless tween
    // has no last loop, and Complete() therefore settles on the current one. No tick follows
    // before the checks, so the value, the callback and the inactive state must all be in place
    // when the call returns.
    t.Complete();
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f) << "the backward loop ends at the start";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// ---- kill and complete ----

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    GameObject& other = GameObject::Create("other");
    std::vector<std::string> calls;
    Tween::LocalMoveX(tr, 10.f, 1.f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { calls.push_back("move complete"); })
        .OnKill([&] { calls.push_back("move kill"); });
    Tween::Scale(tr, 3.f, 1.f).OnComplete([&] { calls.push_back("scale complete"); });
    Tween::LocalMoveX(other.transform(), 10.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);

    // The count of 2 covers the move and the scale on this target. A plain kill runs OnKill but
    // not OnComplete, which is why only one entry is recorded.
    EXPECT_EQ(Tween::KillTweensOf(tr), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"move kill"}));
    Run(0.6f);
    EXPECT_NEAR(tr.localPosition().x, 5.f, 1e-3f) << "killed where it was";
    EXPECT_NEAR(other.transform().localPosition().x, 10.f, 1e-3f) << "other targets keep playing";

    calls.clear();
    Tween::LocalMoveX(tr, 0.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { calls.push_back("back complete"); });
    Tween::Scale(tr, 3.f, 1.f).SetDelay(5.f).OnStart([&] { calls.push_back("scale start"); });
    Run(0.2f);
    // With true, tweens jump to their end values before they go. The scale is still in its 5 s
    // delay, so it is started first, which runs its OnStart, and then set to 3. The expected calls
    // follow the order in which the tweens were made.
    EXPECT_EQ(Tween::KillTweensOf(tr, true), 2);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f);
    EXPECT_VEC3_NEAR(tr.localScale(), Vector3(3.f), 1e-5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"back complete", "scale start"}));
    EXPECT_EQ(Tween::CountTweensOf(tr), 0);
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween& t = Tween::LocalMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear);
    Run(0.2f);
    t.Pause();
    Run(0.5f);
    EXPECT_NEAR(tr.localPosition().x, 2.f, 1e-3f);
    // The return value counts the tweens resumed. The 0.5 s spent in pause do not count: 0.2 s +
    // 0.3 s of play bring x to 5.
    EXPECT_EQ(Tween::PlayTweensOf(tr), 1);
    Run(0.3f);
    EXPECT_NEAR(tr.localPosition().x, 5.f, 1e-3f);
}

// ---- a destroyed target ----

TEST_F(TweenTest, ATweenOnADestroyedTargetEndsQuietly) {
    int calls = 0;
    GameObject& doomed = GameObject::Create("doomed");
    Tween::LocalMove(doomed.transform(), {1.f, 2.f, 3.f}, 1.f)
        .OnUpdate([&] { ++calls; })
        .OnComplete([&] { ++calls; })
        .OnKill([&] { ++calls; });
    Tween::Rotate(doomed.transform(), {0.f, 90.f, 0.f}, 1.f).OnComplete([&] { ++calls; });
    // The first step of this sequence moves a living transform and only the second one uses the
    // doomed object. The sequence still has to end as a whole, because the manager must hold
    // nothing afterwards.
    Sequence& seq = Tween::CreateSequence();
    seq.Append(Tween::LocalMoveX(tr, 1.f, 0.5f));
    seq.Append(Tween::ShakeLocalPosition(doomed.transform(), 1.f, Vector3(1.f)));
    seq.OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Run(0.1f);
    Object::Destroy(doomed);
    engine.Tick(0.01f);  // the object goes at the end of this frame
    // The count is read after the frame that removes the object, since callbacks up to that point
    // are legitimate. The 2 s that follow outlast all the durations, so a tween that survived
    // would show up as a completion.
    const int before = calls;
    Run(2.f);
    EXPECT_EQ(calls, before) << "no callback after the target died";
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

TEST_F(TweenTest, ALinkedOwnerEndsTheTweenWhenDestroyed) {
    struct Owner : Component {
        int* count = nullptr;
    };
    GameObject& ownerGo = GameObject::Create("owner");
    int count = 0;
    auto& owner = ownerGo.AddComponent<Owner>();
    owner.count = &count;
    Owner* raw = &owner;
    // The target outlives the owner, so only the link can end this tween. The callback keeps a
    // plain pointer to the owner and depends on the tween stopping before the owner is gone.
    Tween::LocalMoveX(tr, 1.f, 1.f).SetLink(owner).OnUpdate([raw] { ++*raw->count; });
    Run(0.1f);
    Object::Destroy(ownerGo);
    engine.Tick(0.01f);
    const int before = count;
    Run(1.f);
    EXPECT_EQ(count, before);
    EXPECT_EQ(Tween::CountTweensOf(tr), 0);
}

// ---- per axis and rotations ----

TEST_F(TweenTest, AnAxisTweenLeavesTheOtherAxesToOthers) {
    tr.position({1.f, 2.f, 3.f});
    Tween::MoveY(tr, 12.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    // Something else changes x and z halfway through. A tween that wrote back the whole vector
    // captured at its start would return them to 1 and 3.
    tr.position({5.f, tr.position().y, -1.f});
    Run(0.5f);
    EXPECT_VEC3_NEAR(tr.position(), Vector3(5.f, 12.f, -1.f), 1e-4f);
}

TEST_F(TweenTest, RotateModes) {
    struct Case {
        RotateMode mode;
        Vector3 to;
        float at;
        float yaw;  // expected heading at `at` of a 1 s linear turn from 0
    } cases[] = {
        {RotateMode::Fast, {0.f, 270.f, 0.f}, 0.5f, 315.f},  // the short way: -90
        {RotateMode::Fast, {0.f, 270.f, 0.f}, 1.f, 270.f},
        {RotateMode::FastBeyond360, {0.f, 720.f, 0.f}, 0.25f, 180.f},
        {RotateMode::FastBeyond360, {0.f, 270.f, 0.f}, 0.5f, 135.f},
        {RotateMode::LocalAxisAdd, {0.f, 400.f, 0.f}, 0.5f, 200.f},
        {RotateMode::WorldAxisAdd, {0.f, -30.f, 0.f}, 1.f, 330.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " at " + std::to_string(c.at));
        Engine local;
        Transform& t = GameObject::Create("n").transform();
        Tween::LocalRotate(t, c.to, 1.f, c.mode).SetEase(Ease::Linear);
        const int frames = static_cast<int>(std::lround(c.at / 0.05f));
        for (int i = 0; i < frames; ++i) local.Tick(0.05f);
        // Headings are compared by the angle between them, so 359.99 and 0 count as close although
        // their numbers are far apart.
        EXPECT_NEAR(math::DeltaAngle(t.localEulerAngles().y, c.yaw), 0.f, 0.05f);
    }
}

TEST_F(TweenTest, WorldRotationAndPositionUnderAParent) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().position({10.f, 0.f, 0.f});
    parent.transform().rotation(math::Euler(0.f, 90.f, 0.f));
    tr.SetParent(&parent.transform(), false);
    // The goals are world values. With the parent at x = 10 and turned by 90 degrees, the child
    // needs a local offset and a local counter-turn to reach them, so writing the goals as local
    // values would fail here.
    Tween::Move(tr, {0.f, 0.f, 0.f}, 1.f);
    Tween::Rotate(tr, {0.f, 0.f, 0.f}, 1.f);
    Run(1.f);
    EXPECT_VEC3_NEAR(tr.position(), Vector3(0.f), 1e-4f);
    EXPECT_NEAR(math::Angle(tr.rotation(), Quaternion(1.f, 0.f, 0.f, 0.f)), 0.f, 0.05f);
}

TEST_F(TweenTest, RelativeTweensAddToTheStartValue) {
    tr.localPosition({1.f, 1.f, 1.f});
    Tween::LocalMove(tr, {2.f, 0.f, -1.f}, 1.f).SetRelative();
    Tween::LocalRotate(tr, {0.f, 30.f, 0.f}, 1.f).SetRelative();
    // The rotation is changed after the tween is made but before its first tick. The relative goal
    // builds on the value at the start, so the result is 10 + 30 = 40.
    tr.localRotation(math::Euler(0.f, 10.f, 0.f));
    Run(1.f);
    EXPECT_VEC3_NEAR(tr.localPosition(), Vector3(3.f, 1.f, 0.f), 1e-4f);
    EXPECT_NEAR(math::DeltaAngle(tr.localEulerAngles().y, 40.f), 0.f, 0.05f);
}

// ---- shakes ----

TEST_F(TweenTest, AnEnormouslyLongShakeStartsAndCompletesHome) {
    tr.localPosition({3.f, 4.f, 5.f});
    // The first tick must be able to start a shake of a billion seconds, and completing it must
    // restore the position it had at the start.
    Tween& shake = Tween::ShakeLocalPosition(tr, 1e9f, Vector3(1.f), 1000);
    Handle<Tween> handle(shake);
    engine.Tick(0.01f);
    ASSERT_TRUE(shake.hasStarted());
    EXPECT_LE(glm::length(tr.localPosition() - Vector3(3.f, 4.f, 5.f)), 1.f + 1e-3f);
    shake.Complete();
    EXPECT_VEC3_NEAR(tr.localPosition(), Vector3(3.f, 4.f, 5.f), 1e-4f);
    // Both outcomes are accepted after completion: the tween may already be gone, or still exist
    // but be inactive.
    EXPECT_FALSE(handle && handle->IsActive());
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthReturnsHomeAndRepeatsFromASeed) {
    auto run = [](bool snapping, bool fadeOut) {
        Engine local;
        // Shakes draw from the shared random generator. Seeding it inside the helper gives each
        // run the same draws, which the exact comparison of two paths relies on.
        Random::InitState(42);
        Transform& t = GameObject::Create("n").transform();
        t.localPosition({100.f, 50.f, 0.f});
        std::vector<Vector3> path;
        Tween::ShakeVector2(
            t, [&t] { return Vector2(t.localPosition()); },
            [&t](const Vector2& v) { t.localPosition(Vector3(v, 0.f)); }, 1.f, Vector2(10.f), 20, 90.f, snapping,
            fadeOut)
            .OnUpdate([&] { path.push_back(t.localPosition()); });
        // The 110 ticks of 0.01 s go past the 1 s duration, so the last recorded point comes from
        // the completing frame and must be home again.
        for (int i = 0; i < 110; ++i) local.Tick(0.01f);
        return path;
    };
    const auto path = run(false, false);
    ASSERT_GT(path.size(), 90u);
    float maxOffset = 0.f, lateOffset = 0.f;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const float off = glm::length(Vector2(path[i]) - Vector2(100.f, 50.f));
        maxOffset = std::max(maxOffset, off);
        if (i > path.size() * 3 / 4) lateOffset = std::max(lateOffset, off);
    }
    EXPECT_LE(maxOffset, 10.f + 1e-3f);
    EXPECT_GT(maxOffset, 5.f) << "it does shake";
    EXPECT_VEC3_NEAR(path.back(), Vector3(100.f, 50.f, 0.f), 1e-4f);
    EXPECT_EQ(run(false, false), path) << "same seed, same shake";

    const auto faded = run(false, true);
    float lateFaded = 0.f;
    for (std::size_t i = faded.size() * 3 / 4 + 1; i < faded.size(); ++i)
        lateFaded = std::max(lateFaded, glm::length(Vector2(faded[i]) - Vector2(100.f, 50.f)));
    EXPECT_LT(lateFaded, 3.5f) << "fade-out shrinks the last quarter's swings";

    for (const Vector3& p : run(true, false)) {
        EXPECT_FLOAT_EQ(p.x, std::round(p.x));
        EXPECT_FLOAT_EQ(p.y, std::round(p.y));
    }
}

// ---- sequences ----

TEST_F(TweenTest, SequenceWithJoinIntervalAndCallbacks) {
    std::vector<std::string> events;
    auto mark = [&](std::string what) {
        // The text is captured by value because the returned callback runs long after this helper
        // has ended. Times are kept in tenths of a second, so an event at 1.5 s reads @15.
        return [&events, what, this] { events.push_back(what + "@" + std::to_string(std::lround(Time::time() * 10))); };
    };
    Sequence& seq = Tween::CreateSequence();
    seq.Append(Tween::LocalMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear));
    // Join starts the turn together with the move before it, so it adds no length. The timeline is
    // move and turn 0 to 1 s, interval to 1.5 s, callback at 1.5 s, move back to 2.5 s. Insert
    // uses an absolute time: the scale runs from 0.2 to 0.3 s.
    seq.Join(Tween::LocalRotate(tr, {0.f, 90.f, 0.f}, 1.f).SetEase(Ease::Linear));
    seq.AppendInterval(0.5f);
    seq.AppendCallback(mark("callback"));
    seq.Append(Tween::LocalMoveX(tr, 0.f, 1.f).SetEase(Ease::Linear).OnStart(mark("back start")));
    seq.Insert(0.2f, Tween::Scale(tr, 2.f, 0.1f).OnComplete(mark("scale done")));
    seq.OnComplete(mark("sequence done"));
    EXPECT_FLOAT_EQ(seq.duration(), 2.5f);

    Run(0.5f, 0.05f);
    EXPECT_NEAR(tr.localPosition().x, 5.f, 1e-3f);
    EXPECT_NEAR(tr.localEulerAngles().y, 45.f, 0.05f) << "the joined turn runs at the same time";
    Run(0.8f, 0.05f);  // 1.3 s: in the interval
    EXPECT_NEAR(tr.localPosition().x, 10.f, 1e-3f);
    Run(0.7f, 0.05f);  // 2.0 s: halfway back
    EXPECT_NEAR(tr.localPosition().x, 5.f, 1e-3f);
    Run(0.6f, 0.05f);
    EXPECT_NEAR(tr.localPosition().x, 0.f, 1e-3f);
    // The callback and the start of the way back share the time 1.5 s and must run in the order
    // they were added.
    EXPECT_EQ(events, (std::vector<std::string>{"scale done@3", "callback@15", "back start@15", "sequence done@25"}));
    EXPECT_EQ(TweenManager::Instance().activeCount(), 0);
}

TEST_F(TweenTest, SequenceControlAndLoops) {
    Sequence& seq = Tween::CreateSequence();
    seq.Append(Tween::LocalMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear));
    seq.Append(Tween::LocalMoveY(tr, 10.f, 1.f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Restart);
    Run(0.5f);
    seq.Pause();
    Run(1.f);
    EXPECT_NEAR(tr.localPosition().x, 5.f, 1e-3f);
    seq.Play();
    // Played time is 0.5 s + 2 s = 2.5 s, as the pause does not count. One loop lasts 2 s, so the
    // second loop is 0.5 s in: x is at 5 again and y is back at 0.
    Run(2.f);  // 2.5 s: second loop, first half of the first move again
    EXPECT_NEAR(tr.localPosition().x, 5.f, 1e-3f) << "restarted from the captured start";
    EXPECT_NEAR(tr.localPosition().y, 0.f, 1e-3f);
    seq.Complete();
    EXPECT_VEC3_NEAR(tr.localPosition(), Vector3(10.f, 10.f, 0.f), 1e-4f);
    EXPECT_FALSE(seq.IsActive());

    Engine local;
    Transform& t = GameObject::Create("n").transform();
    Sequence& yoyo = Tween::CreateSequence();
    yoyo.Append(Tween::LocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear));
    yoyo.Append(Tween::LocalMoveY(t, 10.f, 1.f).SetEase(Ease::Linear));
    yoyo.SetLoops(2, LoopType::Yoyo);
    // The backward loop undoes the steps in reverse order. At 2.5 s the y move is half undone
    // while x still stands at 10; at 4 s both are back at 0.
    for (int i = 0; i < 50; ++i) local.Tick(0.05f);  // 2.5 s: coming back, y halfway down
    EXPECT_VEC3_NEAR(t.localPosition(), Vector3(10.f, 5.f, 0.f), 1e-3f);
    for (int i = 0; i < 30; ++i) local.Tick(0.05f);
    EXPECT_VEC3_NEAR(t.localPosition(), Vector3(0.f), 1e-3f);
}

TEST_F(TweenTest, NestedTweensAreControlledThroughTheirSequence) {
    LogCapture cap(LogLevel::Warning);
    Tween& move = Tween::LocalMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear);
    Sequence& seq = Tween::CreateSequence();
    seq.Append(move);
    // Once appended, a tween belongs to its sequence: a direct kill is refused with a warning and
    // it stays active. Appending it a second time is refused as well, so the duration stays at 1
    // s.
    move.Kill();
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(cap.Count("inside a sequence", LogLevel::Warning), 1);
    seq.Append(move);
    EXPECT_EQ(cap.Count("already in a sequence", LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(seq.duration(), 1.f);
    EXPECT_EQ(Tween::CountTweensOf(tr), 0) << "kill by target leaves tweens inside sequences alone";
    Run(1.f);
    EXPECT_NEAR(tr.localPosition().x, 10.f, 1e-3f);
}

// A wiggle that, when it starts, sets up the next one after a pause: the chain keeps its
// cadence exactly, whatever the frame length.
TEST_F(TweenTest, TweensMadeInCallbacksKeepTheCadence) {
    struct Chain : Component {
        std::vector<float> starts;
        // Each start schedules the next one 1.5 s later, counted from its own start and not from
        // the end of its 0.3 s wiggle. The handle lets the callback notice that the component is
        // gone before using it.
        void Next(float delay) {
            Handle<Chain> self(this);
            Tween::LocalRotate(transform(), {0.f, 0.f, 15.f}, 0.075f)
                .SetDelay(delay)
                .SetLoops(4, LoopType::Yoyo)
                .OnStart([self] {
                    if (!self) return;
                    self->starts.push_back(Time::time());
                    self->Next(1.5f);
                });
        }
    };
    auto& chain = go.AddComponent<Chain>();
    chain.Next(0.f);
    // The 0.07 s frames deliberately do not divide 1.5 s. If each delay began at the frame that
    // noticed the start, it would take 22 frames, or 1.54 s, and the fifth start would fall after
    // the 6.09 s played here.
    Run(6.1f, 0.07f);
    ASSERT_EQ(chain.starts.size(), 5u);
    for (std::size_t i = 0; i < chain.starts.size(); ++i)
        EXPECT_NEAR(chain.starts[i], 1.5f * static_cast<float>(i), 0.071f) << "seen within one frame of its time";
    // The fifth start was at 6.0 s at the latest: without carrying the lag it would drift.
    EXPECT_GE(chain.starts.back(), 6.f - 1e-3f);
}

TEST_F(TweenTest, BadInputIsLoggedAndHarmless) {
    LogCapture cap(LogLevel::Warning);
    Tween::LocalMoveX(tr, 5.f, -1.f);
    Tween::LocalMoveY(tr, 5.f, std::nanf("")).SetDelay(-2.f);
    // Three values are refused: the negative duration, the NaN duration and the negative delay.
    // Each is logged on its own.
    EXPECT_EQ(cap.Count("treated as 0 s", LogLevel::Warning), 3);
    engine.Tick(0.01f);
    EXPECT_VEC3_NEAR(tr.localPosition(), Vector3(5.f, 5.f, 0.f), 1e-5f) << "zero-length tweens jump to the end";

    Sequence& seq = Tween::CreateSequence();
    seq.Append(Tween::LocalMoveZ(tr, 1.f, 0.1f));
    engine.Tick(0.01f);
    // A sequence's timeline is fixed once it has started, so a late append is refused with a
    // warning.
    seq.Append(Tween::LocalMoveZ(tr, 2.f, 0.1f));
    EXPECT_EQ(cap.Count("already started", LogLevel::Warning), 1);

    int throws = 0;
    Tween::LocalMoveX(tr, 0.f, 0.1f).OnComplete([&] {
        ++throws;
        // The exception must not escape the tick. It is logged as an error, and the callback is
        // not tried again in the remaining frames.
        throw std::runtime_error("boom");
    });
    LogCapture errors(LogLevel::Error);
    Run(0.2f);
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(errors.Count("boom", LogLevel::Error), 1);
}

}  // namespace
