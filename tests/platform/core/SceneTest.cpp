/*
 * Covers scene loading, events, random ranges and the lifetime of engines. The scene tests
 * register two scenes whose builders each create one root with a Marker, so the awake count shows
 * when a scene really came to life. A load asked for between ticks takes effect at once, one asked
 * for during a frame waits for the end of that frame, and an asynchronous one can be held back
 * before activation. The remaining tests need no scene and call Event, Random or Engine directly.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"

using namespace engine;

namespace {

struct Marker : Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

// Kept outside Loader because the component is destroyed together with the scene it replaces,
// before the test reads the result.
std::string loaderSaw;
struct Loader : Component {
    void Update() override {
        SceneManager::LoadScene("Level");
        loaderSaw = SceneManager::activeSceneName();
    }
};

struct SceneTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        // The counter is static and outlives a test, so it is reset here to keep the expected
        // counts independent of test order.
        Marker::awakes = 0;
        SceneManager::RegisterScene("Menu", [](Scene& s) { s.CreateGameObject("menuRoot").AddComponent<Marker>(); });
        SceneManager::RegisterScene("Level", [](Scene& s) { s.CreateGameObject("levelRoot").AddComponent<Marker>(); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(Marker::awakes, 1);
    auto& keeper = GameObject::Create("sound");
    Object::DontDestroyOnLoad(keeper);
    // Handles turn false once their object is destroyed, so the test can ask about objects whose
    // plain references would dangle after the load.
    Handle<GameObject> menuRoot(GameObject::Find("menuRoot"));

    auto& loader = GameObject::Create("loader").AddComponent<Loader>();
    Handle<Loader> hl(loader);
    engine.Tick(0.016f);
    EXPECT_FALSE(hl) << "the loader was part of the menu scene";
    EXPECT_EQ(loaderSaw, "Menu") << "a load asked for during a frame waits for its end";
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(GameObject::Find("sound"), nullptr);
    EXPECT_NE(GameObject::Find("levelRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneLogsAndChangesNothing) {
    SceneManager::LoadScene("Menu");
    LogCapture cap;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // Gives a wrongly queued load the chance to happen before the active scene is checked. The two
    // errors counted below come from the direct and the asynchronous request.
    engine.Tick(0.016f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(cap.Count("'Nowhere'", LogLevel::Error), 2);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation(false);
    // More frames than the load needs, so the operation is seen waiting at 0.9. Until activation
    // the staged objects neither wake nor turn up in Find.
    for (int i = 0; i < 5; ++i) engine.Tick(0.016f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(Marker::awakes, 1) << "the staged scene does not wake up early";
    EXPECT_EQ(GameObject::Find("levelRoot"), nullptr);

    op->allowSceneActivation(true);
    engine.Tick(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    EXPECT_EQ(Marker::awakes, 2);
}

TEST(EventTest, SubscribersMayUnsubscribeWhileRaised) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Captured by reference because the id is known only after the later Subscribe call. The
    // listener reads it when the event is raised, by which time it is set.
    Event<int>::Id second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        ev.Unsubscribe(second);
    });
    second = ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    Event<int>::Id third = 0;
    third = ev.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        ev.Unsubscribe(third);
        ev.Subscribe([&](int w) { calls.push_back("d" + std::to_string(w)); });
    });
    // Listener a removes b before its turn, so b never runs. Listener c removes itself and adds d,
    // which has to wait for the next raise. The second raise therefore reaches a and d, the two
    // subscribers counted at the end.
    ev.Raise(1);
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "a2", "d2"}));
    EXPECT_EQ(ev.subscriberCount(), 2);
}

TEST(EventTest, AListenerKeepsWhatItCapturedFromOneRaiseToTheNext) {
    Event<> ev;
    std::vector<int> seen;
    // The counter n lives inside the listener itself. If Raise called a fresh copy each time, the
    // result would be 1, 1, 1.
    ev.Subscribe([&seen, n = 0]() mutable { seen.push_back(++n); });
    ev.Raise();
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(RandomTest, SeededRangesKeepTheirBounds) {
    Random::InitState(42);
    const int first = Random::Range(0, 1000);
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        // The integer range leaves out its upper bound, so 6 is the highest value and sawTop
        // proves it can be reached. The float range below may return its upper bound.
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawTop |= v == 6;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range yields its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The same seed has to repeat the first draw, however many numbers were taken in between.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), first);
}

}  // namespace

namespace {

TEST(EngineTest, EnginesMayEndInAnyOrder) {
    struct Alive : Component {
        void Update() override { ++frames; }
        int frames = 0;
    };
    auto older = std::make_unique<Engine>();
    GameObject::Create("old").AddComponent<Alive>();
    auto newer = std::make_unique<Engine>();
    auto& alive = GameObject::Create("new").AddComponent<Alive>();
    // The older engine ends while the newer one is current, and must leave both the current
    // pointer and the newer engine's components alone.
    older.reset();
    EXPECT_EQ(Engine::TryCurrent(), newer.get());
    newer->Tick(0.016f);
    EXPECT_EQ(alive.frames, 1) << "the newer engine's lists were not touched by the older one's end";
    newer.reset();
    // With the older engine already gone, ending the newer one must leave no current engine rather
    // than a stale pointer.
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

}  // namespace
