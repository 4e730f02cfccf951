/*
 * Checks how coroutines run on a component by advancing an engine by hand and looking at what the
 * coroutines left behind. StartRoutine runs a body up to its first wait, and engine.Tick or
 * engine.Run then resumes whatever is due. The bodies report through counters and time stamps on
 * their component, so a test can tell in which frame a step ran. The later tests end routines from
 * outside, from within and by an exception, and use engine.routineCount() to see what is left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

struct Runner : Component {
    std::vector<float> marks;
    int steps = 0;

    // The coroutine frame keeps its own copy of s but reaches marks through this, so the component
    // has to outlive a suspended wait.
    Routine GameWait(float s) {
        co_await WaitSeconds(s);
        marks.push_back(Time::time());
    }
    Routine RealWait(float s) {
        co_await WaitRealSeconds(s);
        marks.push_back(Time::realtimeSinceStartup());
    }
    Routine Child() {
        ++steps;
        co_await NextFrame{};
        ++steps;
    }
    Routine Parent() {
        co_await Child();
        ++steps;  // resumes in the same resumption as the child's end
        co_await WaitUntil([this] { return marks.size() == 1; });
        steps += 10;
    }
    // Has no end of its own, so the tests can use it to see whether something else stopped it. It
    // counts one step at the start and one for each frame it is resumed in.
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Members are initialised in declaration order, so the engine already exists when the object
    // is created.
    Runner& runner = GameObject::Create("r").AddComponent<Runner>();
};

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    runner.StartRoutine(runner.GameWait(1.0f));
    runner.StartRoutine(runner.RealWait(1.0f));
    // Twenty ticks of 0.1 s make 2 s of real time but 0.0002 s of game time. The real wait ends
    // after 1 s, while the game wait still has 0.9998 s to go.
    Time::timeScale(0.0001f);
    for (int i = 0; i < 20; ++i) engine.Tick(0.1f);
    ASSERT_EQ(runner.marks.size(), 1u) << "only the real-time wait ended while paused";
    EXPECT_NEAR(runner.marks[0], 1.0f, 1e-4f);

    Time::timeScale(1.0f);
    // Game time reaches 0.5002 here, short of the 1 s wait, and 1.0002 after the next half second.
    engine.Tick(0.5f);
    EXPECT_EQ(runner.marks.size(), 1u);
    engine.Tick(0.5f);
    ASSERT_EQ(runner.marks.size(), 2u);
    EXPECT_NEAR(runner.marks[1], 1.0002f, 1e-4f) << "2 s paused added 0.0002 s of game time";
}

TEST_F(RoutineTest, AWaitNeverEndsInTheFrameItBegan) {
    engine.Tick(0.1f);
    runner.StartRoutine(runner.GameWait(0.0f));
    EXPECT_TRUE(runner.marks.empty());
    engine.Tick(0.016f);
    EXPECT_EQ(runner.marks.size(), 1u);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParent) {
    auto h = runner.StartRoutine(runner.Parent());
    EXPECT_EQ(runner.steps, 1) << "the child starts at once";
    engine.Tick(0.016f);
    EXPECT_EQ(runner.steps, 3) << "child's end and the parent's next step share a frame";
    engine.Tick(0.016f);
    EXPECT_EQ(runner.steps, 3);
    // Makes the parent's WaitUntil condition true. The next tick tests it again and adds 10 to the
    // 3 steps so far.
    runner.marks.push_back(0);
    engine.Tick(0.016f);
    EXPECT_EQ(runner.steps, 13);
    EXPECT_FALSE(runner.IsRunning(h));
}

TEST_F(RoutineTest, RoutinesStopWhenTheirComponentIsDisabledOrDestroyed) {
    auto h = runner.StartRoutine(runner.Forever());
    engine.Tick(0.016f);
    EXPECT_EQ(runner.steps, 2);
    runner.enabled(false);
    EXPECT_FALSE(runner.IsRunning(h));
    runner.enabled(true);
    engine.Tick(0.016f);
    EXPECT_EQ(runner.steps, 2) << "re-enabling does not restart a stopped routine";

    runner.StartRoutine(runner.Parent());
    runner.StartRoutine(runner.Forever());
    // The parent is suspended inside Child at this point, yet the count is 2: a nested routine is
    // not counted apart from the one awaiting it.
    EXPECT_EQ(engine.routineCount(), 2);
    Object::Destroy(runner.gameObject());
    // The routines are gone once this tick is over. The runner reference must not be used after
    // it, so the last check asks the engine.
    engine.Tick(0.016f);
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Go() {
            co_await NextFrame{};
            gameObject().SetActive(false);
            ++after;  // runs on until the next wait, then the routine is gone
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = GameObject::Create("s").AddComponent<SelfStopper>();
    s.StartRoutine(s.Go());
    engine.Run(3, 0.016f);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST_F(RoutineTest, InactiveComponentsCannotStartRoutinesAndExceptionsEndOnlyTheirRoutine) {
    LogCapture cap;
    runner.enabled(false);
    EXPECT_FALSE(runner.StartRoutine(runner.Forever()));
    EXPECT_EQ(cap.Count("not started", LogLevel::Warning), 1);
    runner.enabled(true);

    struct Thrower : Component {
        Routine Boom() {
            co_await NextFrame{};
            throw std::runtime_error("bad routine");
        }
        Routine Outer() {
            co_await Boom();
            reached = true;
        }
        bool reached = false;
    };
    auto& t = GameObject::Create("t").AddComponent<Thrower>();
    // Boom throws on the first tick, and the exception passes through the co_await into Outer.
    // That ends both before reached is set, with a single error logged.
    t.StartRoutine(t.Outer(), "outer");
    runner.StartRoutine(runner.Forever());
    engine.Run(2, 0.016f);
    EXPECT_FALSE(t.reached);
    EXPECT_EQ(cap.Count("bad routine", LogLevel::Error), 1);
    // The one left is the runner's Forever, which got through the same frames unharmed.
    EXPECT_EQ(engine.routineCount(), 1);
}

}  // namespace
