/*
 * Drives an engine frame by frame and compares the callbacks that components and systems received
 * with the expected order. Recorder components write each callback as a line into the fixture's
 * log, which they reach through a global pointer. Activation and enabling run their callbacks at
 * once, while Start, the updates and destruction wait for Tick, so tests clear the log between
 * steps to see one of them alone. Other tests cover handles, delayed destruction, lookups, and
 * callbacks that throw or add components during teardown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"

using namespace engine;

namespace {

// Points at the running test's log. Components and systems declared inside test bodies cannot use
// the fixture's members, so they write through this global. It is null outside a test.
std::vector<std::string>* journal = nullptr;

// Writes one line for every callback it receives, as its id, a dot and the callback's name.
// Several recorders in one log therefore show their order relative to each other.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Note(const std::string& what) {
        if (journal) journal->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    // Tests that do not care about fixed steps clear this, so their expected lists do not depend
    // on when a step falls due. The callback itself still runs.
    bool noteFixed = true;
    void FixedUpdate() override {
        if (noteFixed) Note("FixedUpdate");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The log is declared after the engine and so is destroyed before it. Clearing the journal in
// TearDown keeps a Recorder callback that runs during the engine's destruction from writing into a
// dead vector.
struct LifecycleTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
};

TEST_F(LifecycleTest, CallbacksRunInOrderAndFixedStepsFollowGameTime) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>("a");
    engine.Tick(0.02f);
    engine.Tick(0.01f);  // no fixed step is due yet
    // The first frame wakes and enables the component on creation, then runs Start, the fixed
    // step, Update and LateUpdate. The second, with 0.03 s passed in all, has no fixed step.
    const std::vector<std::string> expected = {"a.Awake",  "a.OnEnable",   "a.Start",  "a.FixedUpdate",
                                               "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(log, expected);
    log.clear();
    Object::Destroy(go);
    EXPECT_TRUE(log.empty()) << "destruction is deferred to the end of the frame";
    engine.Tick(0.0f);
    // Only the last two lines are compared, since the frame that carries out the destruction first
    // runs its usual updates.
    EXPECT_EQ(log.back(), "a.OnDestroy");
    EXPECT_EQ(log[log.size() - 2], "a.OnDisable");
}

TEST_F(LifecycleTest, PrefabComponentsAllExistBeforeAnyAwake) {
    // This component is added before the Recorder it looks for, so it can find it only if Awake
    // waits until the builder has added everything.
    struct NeedsSibling : Component {
        bool sawSibling = false;
        void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
    };
    NeedsSibling* probe = nullptr;
    auto& go = Instantiate(
        [&](GameObject& root) {
            probe = &root.AddComponent<NeedsSibling>();
            root.AddComponent<Recorder>("p");
            EXPECT_TRUE(log.empty());
        },
        Vector3(1, 2, 3), math::Euler(0, 90, 0));
    EXPECT_TRUE(probe->sawSibling);
    // Both callbacks have run by the time Instantiate returns, without a tick.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    EXPECT_FLOAT_EQ(go.transform().position().y, 2.0f);
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    auto& parent = GameObject::Create("parent");
    parent.SetActive(false);
    auto& child = parent.CreateChild("child");
    auto& rec = child.AddComponent<Recorder>("c");
    rec.noteFixed = false;
    engine.Tick(0.016f);
    EXPECT_TRUE(log.empty()) << "a child of an inactive parent is never awoken or enabled";
    EXPECT_FALSE(rec.isActiveAndEnabled());

    // Awake was put off, not lost: it comes now, with the first activation, followed by OnEnable
    // and, in the next frame, Start.
    parent.SetActive(true);
    engine.Tick(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));

    log.clear();
    // Both switches come before the tick, so OnDisable and OnEnable are logged at once and the
    // frame adds only the updates.
    parent.SetActive(false);
    parent.SetActive(true);
    engine.Tick(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}))
        << "re-enabling re-runs OnEnable but not Awake or Start";

    log.clear();
    rec.enabled(false);
    engine.Tick(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    // A component disabled on an active object was awoken once, and is not awoken again
    // when enabled later: only OnEnable runs.
    log.clear();
    // The object is active, so adding the component already runs Awake and OnEnable. Enabling it
    // again gives the second OnEnable, while Start, which waits for the tick, runs once.
    auto& late = child.AddComponent<Recorder>("late");
    late.enabled(false);
    late.enabled(true);
    engine.Tick(0.016f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late.Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late.OnEnable"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late.Start"), 1);
}

// Each frame phase runs the components that implement it in the order they went live: one
// re-enabled goes to the back, one enabled or disabled by another's Update is left out of
// this frame's Update, and one with only LateUpdate is never asked for an Update.
TEST_F(LifecycleTest, FramePhasesFollowTheOrderComponentsWentLive) {
    // It overrides LateUpdate alone, so an Update line from it would be impossible; its place
    // between the others in the LateUpdate order is what shows.
    struct LateOnly : Component {
        void LateUpdate() override { journal->push_back("late.LateUpdate"); }
    };
    struct Toggler : Recorder {
        using Recorder::Recorder;
        Recorder* wake = nullptr;
        Recorder* kill = nullptr;
        void Update() override {
            Recorder::Update();
            // Each pointer is cleared after use, so the switch happens in one frame only and the
            // following frame shows the settled order.
            if (wake) wake->enabled(true), wake = nullptr;
            if (kill) kill->enabled(false), kill = nullptr;
        }
    };
    auto& go = GameObject::Create("phases");
    auto& a = go.AddComponent<Recorder>("a");
    go.AddComponent<LateOnly>();
    auto& t = go.AddComponent<Toggler>("t");
    auto& b = go.AddComponent<Recorder>("b");
    auto& sleeper = go.AddComponent<Recorder>("s");
    for (Recorder* r : std::initializer_list<Recorder*>{&a, &t, &b, &sleeper}) r->noteFixed = false;
    // Disabled before its first frame, this one has been awoken but not started. Its Start is
    // therefore still to come.
    sleeper.enabled(false);
    engine.Tick(0.016f);
    // Off and on again moves a from the front of the order to the back, behind b.
    a.enabled(false);
    a.enabled(true);
    t.wake = &sleeper;
    t.kill = &b;
    log.clear();
    engine.Tick(0.016f);
    // The order is now late, t, b, a. During its Update, t enables s, which is too late for this
    // Update but in time for LateUpdate, and disables b, which loses both. So a is the only other
    // one updated.
    EXPECT_EQ(log, (std::vector<std::string>{"t.Update", "s.OnEnable", "b.OnDisable", "a.Update", "late.LateUpdate",
                                             "t.LateUpdate", "a.LateUpdate", "s.LateUpdate"}));
    log.clear();
    engine.Tick(0.016f);
    // The Start of s comes at the beginning of the frame after it was enabled, ahead of every
    // Update. Its place is last because it went live last.
    EXPECT_EQ(log, (std::vector<std::string>{"s.Start", "t.Update", "a.Update", "s.Update", "late.LateUpdate",
                                             "t.LateUpdate", "a.LateUpdate", "s.LateUpdate"}));
}

// A callback whose work is only seen runs in its usual place in drawn frames and not at all
// in frames nobody sees, whether it was marked before going live or after, and again once it
// comes back from being disabled.
TEST_F(LifecycleTest, CallbacksOnlySeenWaitForDrawnFrames) {
    // Marks LateUpdate from Awake, before the component goes live, and Update later through
    // MarkUpdate, when it is already running. Both ways must have the same effect.
    struct Seen : Recorder {
        using Recorder::Recorder;
        void Awake() override {
            Recorder::Awake();
            OnlyInDrawnFrames(FramePhase::LateUpdate);
        }
        void MarkUpdate() { OnlyInDrawnFrames(FramePhase::Update); }
    };
    auto& go = GameObject::Create("seen");
    auto& a = go.AddComponent<Recorder>("a");
    auto& s = go.AddComponent<Seen>("s");
    auto& b = go.AddComponent<Recorder>("b");
    for (Recorder* r : std::initializer_list<Recorder*>{&a, &s, &b}) r->noteFixed = false;
    engine.Tick(0.016f);
    // A frame has already run, so this changes a callback that is in use.
    s.MarkUpdate();
    const std::vector<std::string> drawn = {"a.Update",     "s.Update",     "b.Update",
                                            "a.LateUpdate", "s.LateUpdate", "b.LateUpdate"};
    const std::vector<std::string> unseen = {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    log.clear();
    engine.Tick(0.016f);
    EXPECT_EQ(log, drawn);
    log.clear();
    // From here frames count as unseen: both marked callbacks of s are left out, while a and b go
    // on in their order.
    engine.framesDrawn = false;
    engine.Tick(0.016f);
    EXPECT_EQ(log, unseen);
    s.enabled(false);
    s.enabled(true);
    log.clear();
    engine.Tick(0.016f);
    EXPECT_EQ(log, unseen) << "the mark stays through a disable";
    engine.framesDrawn = true;
    log.clear();
    // Both callbacks of s return, now after b, since switching it off and on moved it to the back
    // of the order.
    engine.Tick(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "s.Update", "a.LateUpdate", "b.LateUpdate",
                                             "s.LateUpdate"}));
}

// Across a hierarchy, parents come before their children and children in their order: a
// tree being activated awakes and enables each object in turn; Start runs in the same order
// on the next frame; deactivating disables in that order; destroying first disables the
// whole tree, then destroys it, both in that order.
TEST_F(LifecycleTest, OrderAcrossAHierarchyOnActivationDisableAndDestroy) {
    // The tree is built under an inactive root, so that one activation brings the whole of it to
    // life in a single pass.
    auto& root = GameObject::Create("root");
    root.SetActive(false);
    root.AddComponent<Recorder>("root");
    auto& a = root.CreateChild("a");
    a.AddComponent<Recorder>("a");
    a.CreateChild("a1").AddComponent<Recorder>("a1");
    root.CreateChild("b").AddComponent<Recorder>("b");
    EXPECT_TRUE(log.empty()) << "nothing runs in an inactive tree";

    root.SetActive(true);
    std::vector<std::string> order;
    // The lines of the activation are set aside here, because the log is cleared before the next
    // frame adds the Start lines. They are compared at the end.
    for (const auto& line : log) order.push_back(line);
    log.clear();
    engine.Tick(0.f);
    std::vector<std::string> starts;
    for (const auto& line : log)
        if (line.ends_with(".Start")) starts.push_back(line);
    // The order goes depth first: a1, the child of a, comes before b, the sibling of a.
    EXPECT_EQ(starts, (std::vector<std::string>{"root.Start", "a.Start", "a1.Start", "b.Start"}));

    log.clear();
    a.SetActive(false);
    // Switching off runs the callbacks at once, without a tick, and leaves b alone.
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a1.OnDisable"}));
    a.SetActive(true);
    log.clear();
    Object::Destroy(root);
    engine.Tick(0.f);
    // The frame that destroys the tree also runs its updates, so only the teardown lines are
    // picked out. All four OnDisable lines must come before the first OnDestroy.
    std::vector<std::string> teardown;
    for (const auto& line : log)
        if (line.ends_with(".OnDisable") || line.ends_with(".OnDestroy")) teardown.push_back(line);
    EXPECT_EQ(teardown, (std::vector<std::string>{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "b.OnDisable",
                                                  "root.OnDestroy", "a.OnDestroy", "a1.OnDestroy", "b.OnDestroy"}));
    EXPECT_EQ(order, (std::vector<std::string>{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake",
                                               "a1.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestruction) {
    auto& go = GameObject::Create("doomed");
    auto& child = go.CreateChild("kid");
    auto& rec = child.AddComponent<Recorder>();
    Handle<GameObject> hg(go);
    Handle<Recorder> hr(rec);
    // A handle to the base type is made from one to the derived type and must read empty together
    // with it.
    Handle<Component> hc = hr;
    // Only the parent is destroyed by name; the child and its component go with it, as their
    // handles show.
    Object::Destroy(go);
    EXPECT_TRUE(hg && hr && hc) << "still alive until the end of the frame";
    engine.Tick(0.016f);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hc);
    EXPECT_EQ(hr.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto& go = GameObject::Create("keep");
    auto& rec = go.AddComponent<Recorder>("x");
    Handle<Recorder> h(rec);
    Object::Destroy(rec);
    // Due at 1.0 s of game time: after the tick of 0.5 the object is still found, and after
    // another 0.6, at 1.1 s, it is gone.
    Object::Destroy(go, 1.0f);  // delayed destruction waits for game time
    engine.Tick(0.5f);
    EXPECT_FALSE(h);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    engine.Tick(0.6f);
    EXPECT_EQ(GameObject::Find("keep"), nullptr);
}

// Delayed destroys fall due on the first frame at or past their time, whatever order they
// were queued in, including ones queued by a destruction during the flush.
TEST_F(LifecycleTest, DelayedDestroysEachFallDueOnTheirOwnFrame) {
    // Queues the destruction of another object from its own OnDestroy, that is, while the engine
    // is working through the destroys already due.
    struct Chain : Component {
        GameObject* next = nullptr;
        float delay = 0.f;
        void OnDestroy() override {
            if (next) Object::Destroy(*next, delay);
        }
    };
    struct Case {
        const char* name;
        float delay;          // < 0: queued by the chain below, not up front
        int goneAfterFrames;  // frames of 0.125 s
    };
    // A frame is 0.125 s, so "mid" goes at 0.5 / 0.125 = frame 4. It then queues "after" for 0.5 +
    // 0.25 = 0.75 s, which is frame 6. "atOnce" is queued in frame 4 with no delay and must still
    // go in that frame.
    const Case cases[] = {
        {"late", 1.0f, 8},  {"soon", 0.25f, 2},  {"mid", 0.5f, 4},        {"now", 0.f, 1},
        {"after", -1.f, 6}, {"atOnce", -1.f, 4}, {"chainAtMid", 0.5f, 4},
    };
    // Handles are kept instead of references because they read empty once the object is destroyed,
    // which is how the loop below notices it.
    std::vector<Handle<GameObject>> objects;
    for (const Case& c : cases) objects.emplace_back(GameObject::Create(c.name));
    auto& chainA = objects[2]->AddComponent<Chain>();  // "mid" queues "after" for 0.25 s later
    chainA.next = objects[4].get();
    chainA.delay = 0.25f;
    auto& chainB = objects[6]->AddComponent<Chain>();  // destroyed with "mid", takes "atOnce" along
    chainB.next = objects[5].get();
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (cases[i].delay >= 0.f) Object::Destroy(*objects[i], cases[i].delay);
    // -1 means not gone yet, so only the first frame in which a handle is empty is recorded, and
    // an object that never went would fail the comparison.
    std::vector<int> goneAfter(objects.size(), -1);
    for (int frame = 1; frame <= 10; ++frame) {
        engine.Tick(0.125f);
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (!objects[i] && goneAfter[i] < 0) goneAfter[i] = frame;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(goneAfter[i], cases[i].goneAfterFrames) << cases[i].name;
}

// Systems run in their order, each only in the hooks it implements; one created inside
// another's hook joins from the next hook of the same frame.
TEST_F(LifecycleTest, SystemsRunInOrderInTheHooksTheyImplement) {
    struct Note {
        static void Add(const char* what) { journal->push_back(what); }
    };
    struct Late final : EngineSystem {
        // With -5 this system comes before Maker, which keeps the default order, although it is
        // created later.
        int order() const override { return -5; }
        void Update() override { Note::Add("late.Update"); }
        void LateUpdate() override { Note::Add("late.LateUpdate"); }
    };
    struct Stepper final : EngineSystem {
        int order() const override { return 10; }
        void FixedStep(float) override { Note::Add("stepper.FixedStep"); }
        void EndOfFrame() override { Note::Add("stepper.EndOfFrame"); }
    };
    struct Maker final : EngineSystem {
        bool made = false;
        void Update() override {
            Note::Add("maker.Update");
            // The system is created in the middle of the Update hook and only in the first frame.
            if (!made) made = true, Engine::Current().System<Late>();
        }
        void BeforeGUI() override { Note::Add("maker.BeforeGUI"); }
    };
    engine.System<Stepper>();
    engine.System<Maker>();
    engine.Tick(0.02f);
    // The new system misses the Update in which it was made but takes part in LateUpdate of the
    // same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"stepper.FixedStep", "maker.Update", "late.LateUpdate", "maker.BeforeGUI",
                                             "stepper.EndOfFrame"}));
    log.clear();
    engine.Tick(0.01f);
    // In the second frame its Update runs, ahead of Maker's because of the lower order. Only 0.01
    // s has been added, so no fixed step is due.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Update", "maker.Update", "late.LateUpdate", "maker.BeforeGUI",
                                             "stepper.EndOfFrame"}));
}

TEST_F(LifecycleTest, LookupsByNameTagAndType) {
    auto& a = GameObject::Create("truck");
    a.tag("Player");
    auto& b = GameObject::Create("enemy1");
    b.tag("Enemy");
    auto& c = GameObject::Create("enemy2");
    c.tag("Enemy");
    auto& wheel = b.CreateChild("wheel");
    wheel.AddComponent<Recorder>("w");
    c.SetActive(false);

    EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u) << "inactive objects are not found";
    EXPECT_EQ(GameObject::Find("wheel"), &wheel);
    EXPECT_NE(b.GetComponentInChildren<Recorder>(), nullptr);
    // The search upward begins with the object itself, so it returns the wheel's own transform and
    // not its parent's.
    EXPECT_EQ(wheel.GetComponentInParent<Transform>(), &wheel.transform());
    EXPECT_EQ(b.transform().Find("wheel"), &wheel.transform());
    // Searching by type goes through children too: the only Recorder sits on the wheel.
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(GameObject::Find("nobody"), nullptr);
}

// Tag searches are remembered until a tagged object changes; one under an untagged parent
// changes too when the parent is switched off, re-parented or destroyed.
TEST_F(LifecycleTest, TagSearchesFollowTaggedObjectsUnderUntaggedParents) {
    auto& holder = GameObject::Create("holder");
    auto& enemy = holder.CreateChild("enemy");
    enemy.tag("Enemy");
    // Each call searches anew by tag, so a remembered result that was not dropped after a change
    // would show as a wrong count.
    auto count = [] { return GameObject::FindGameObjectsWithTag("Enemy").size(); };
    ASSERT_EQ(count(), 1u);
    GameObject::Create("effect");  // untagged objects coming and going change nothing
    EXPECT_EQ(count(), 1u);
    holder.SetActive(false);
    EXPECT_EQ(count(), 0u) << "switched off with its parent";
    holder.SetActive(true);
    EXPECT_EQ(count(), 1u);
    auto& other = GameObject::Create("other");
    other.SetActive(false);
    // The enemy itself is not switched; only the state of its new parent takes it out of the
    // search.
    enemy.transform().SetParent(&other.transform());
    EXPECT_EQ(count(), 0u) << "moved under a switched-off parent";
    // Objects that were given no tag are found under "Untagged", so for this search a new plain
    // object does count.
    const std::size_t untagged = GameObject::FindGameObjectsWithTag("Untagged").size();
    GameObject::Create("late");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), untagged + 1);
    other.SetActive(true);
    EXPECT_EQ(count(), 1u);
    Object::Destroy(&other);
    engine.Tick(0.02f);
    EXPECT_EQ(count(), 0u) << "destroyed with its parent";
}

// Lookups are remembered per object; every change of its components must show at once,
// including to the component being destroyed, which no longer finds itself.
TEST_F(LifecycleTest, TypeLookupsFollowComponentsAddedAndDestroyed) {
    // Stores how many Recorders its object still reports while it is itself being destroyed. It
    // derives from Recorder, so it would be counted if it could still be found.
    struct Probe : Recorder {
        using Recorder::Recorder;
        int* out = nullptr;
        void OnDestroy() override {
            if (out) *out = static_cast<int>(gameObject().GetComponents<Recorder>().size());
        }
    };
    auto& go = GameObject::Create("host");
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    auto& first = go.AddComponent<Recorder>("first");
    EXPECT_EQ(go.GetComponent<Recorder>(), &first) << "an added component is found after a miss was remembered";
    auto& probe = go.AddComponent<Probe>("probe");
    EXPECT_EQ(go.GetComponent<Recorder>(), &first) << "the first in the object's order wins";
    EXPECT_EQ(go.GetComponent<Probe>(), &probe);
    // A search for the base type also returns the derived Probe, in the order the components were
    // added.
    EXPECT_EQ(go.GetComponents<Recorder>(), (std::vector<Recorder*>{&first, &probe}));
    std::vector<Recorder*> visited;
    go.ForEachComponent<Recorder>([&](Recorder& r) {
        visited.push_back(&r);
        // The component list grows during the visit, and the new third entry must not be visited.
        if (visited.size() == 1) go.AddComponent<Recorder>("added while visiting");
    });
    EXPECT_EQ(visited, (std::vector<Recorder*>{&first, &probe})) << "a visit sees the components it started with";
    // The last entry is the component added during the visit. Removing it leaves first and probe
    // for the next step.
    Object::Destroy(*go.GetComponents<Recorder>().back());
    engine.Tick(0.f);

    // -1 tells an OnDestroy that never ran from one that found no component.
    int seen = -1;
    probe.out = &seen;
    Object::Destroy(probe);
    engine.Tick(0.f);
    // Of the two Recorders only first is left to find, hence 1.
    EXPECT_EQ(seen, 1) << "a component being destroyed is not found by its own OnDestroy";
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(go.GetComponents<Recorder>(), std::vector<Recorder*>{&first});
    Object::Destroy(first);
    engine.Tick(0.f);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());
}

TEST_F(LifecycleTest, CallbackExceptionsAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Throws an int, which carries no message, so the log line is expected to name the object
    // instead.
    struct OddThrower : Component {
        void LateUpdate() override { throw 42; }
    };
    LogCapture cap;
    GameObject::Create("t").AddComponent<Thrower>();
    GameObject::Create("odd").AddComponent<OddThrower>();
    // Created after both throwers, so its callbacks come behind theirs in each phase and show that
    // the phase went on.
    auto& ok = GameObject::Create("ok").AddComponent<Recorder>("ok");
    (void)ok;
    EXPECT_NO_THROW(engine.Tick(0.016f));
    EXPECT_EQ(cap.Count("boom", LogLevel::Error), 1);
    EXPECT_EQ(cap.Count("component on 'odd' threw", LogLevel::Error), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "ok.Update"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "ok.LateUpdate"), log.end());
}

TEST_F(LifecycleTest, ComponentsAddedWhileTheirObjectIsDestroyedNeverWake) {
    // Teardown callbacks that add to their own object move its component list underneath
    // the destruction pass.
    struct Spawner : Component {
        // Eight additions in each callback make the component list grow while the destruction pass
        // is going through it.
        void OnDisable() override {
            for (int i = 0; i < 8; ++i) gameObject().AddComponent<Recorder>("disable" + std::to_string(i));
        }
        void OnDestroy() override {
            for (int i = 0; i < 8; ++i) gameObject().AddComponent<Recorder>("destroy" + std::to_string(i));
        }
    };
    auto& go = GameObject::Create("dying");
    go.AddComponent<Spawner>();
    // Placed behind the Spawner, so the pass has to reach this component after the list has
    // changed. Its two teardown lines must still come last.
    go.AddComponent<Recorder>("kept");
    Handle<GameObject> h(go);
    Object::Destroy(go);
    engine.Tick(0.0f);
    EXPECT_FALSE(h);
    // Lines beginning with "disable" or "destroy" would come from an added component that had
    // woken, so only those of "kept" are allowed.
    EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("kept."); }))
        << "the added components never woke";
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "kept.OnDisable");
    EXPECT_EQ(log.back(), "kept.OnDestroy");
}

}  // namespace
