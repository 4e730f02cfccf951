#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/core/LogCapture.h"

using namespace engine;
using namespace physics_test;

namespace {

struct ContactTest : ::testing::Test {
    Engine engine;
    std::vector<ContactRecorder::Entry> log;
    ContactRecorder& Record(GameObject& go) {
        auto& r = go.AddComponent<ContactRecorder>();
        r.sink = &log;
        return r;
    }
    int Count(const std::string& kind, const std::string& other) {
        int n = 0;
        for (auto& e : log) n += (e.kind == kind && e.other == other) ? 1 : 0;
        return n;
    }
};

TEST_F(ContactTest, ImpactEntersOnceWithClosingSpeedThenStaysAndExitsOnce) {
    GameObject& ground = MakeGround();
    GameObject& ball = MakeBall("Ball", {0.f, 0.5f + 4.9f * 0.5f * 0.5f + 0.01f, 0.f});  // reaches ground near 4.9 m/s
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    auto& ballLog = ball.AddComponent<ContactRecorder>();
    Steps(engine, 60);
    ASSERT_EQ(ballLog.Count("enter", "Ground"), 1);
    ASSERT_EQ(groundLog.Count("enter", "Ball"), 1);
    EXPECT_GT(ballLog.Count("stay", "Ground"), 10);
    const auto& enter = ballLog.own.front();
    EXPECT_EQ(enter.kind, "enter");
    // Other relative to receiver: the ground rises towards the falling ball.
    EXPECT_NEAR(enter.relativeVelocity.y, 4.9f, 0.4f);
    EXPECT_GE(enter.contacts, 1);
    const auto& groundEnter = groundLog.own.front();
    EXPECT_NEAR(groundEnter.relativeVelocity.y, -4.9f, 0.4f);

    // Lift it off: exactly one exit on each side, no more stays.
    ball.GetComponent<RigidBody>()->velocity({0.f, 8.f, 0.f});
    Steps(engine, 10);
    EXPECT_EQ(ballLog.Count("exit", "Ground"), 1);
    EXPECT_EQ(groundLog.Count("exit", "Ball"), 1);
    const int stays = ballLog.Count("stay", "Ground");
    Steps(engine, 5);
    EXPECT_EQ(ballLog.Count("stay", "Ground"), stays);
}

TEST_F(ContactTest, ContactNormalsPointTowardsTheReceiver) {
    struct NormalProbe : Component {
        Vector3 normal{0.f};
        void OnCollisionEnter(const Collision& c) override { normal = c.contacts().front().normal; }
    };
    GameObject& ground = MakeGround();
    GameObject& ball = MakeBall("Ball", {0.f, 1.f, 0.f});
    auto& groundProbe = ground.AddComponent<NormalProbe>();
    auto& ballProbe = ball.AddComponent<NormalProbe>();
    Steps(engine, 30);
    EXPECT_NEAR(ballProbe.normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(groundProbe.normal.y, -1.f, 1e-3f);
}

TEST_F(ContactTest, TriggerReportsOncePerEntry) {
    GameObject& pad = GameObject::Create("Pad");
    pad.transform().position({0.f, 0.f, 10.f});
    pad.AddComponent<BoxCollider>(Vector3(4.f, 2.f, 2.f)).isTrigger(true);
    Record(pad);
    GameObject& crate = MakeCrate("Crate", {0.f, 0.f, 0.f}, Vector3(1.f), 1.f);
    auto& rb = *crate.GetComponent<RigidBody>();
    rb.useGravity(false);
    Record(crate);
    rb.velocity({0.f, 0.f, 10.f});
    Steps(engine, 150);  // passes through, 15 m
    EXPECT_EQ(Count("tenter", "Crate"), 1);
    EXPECT_EQ(Count("tenter", "Pad"), 1);
    EXPECT_EQ(Count("texit", "Crate"), 1);
    EXPECT_EQ(Count("texit", "Pad"), 1);
    EXPECT_GT(Count("tstay", "Crate"), 1);
    EXPECT_EQ(Count("enter", "Pad"), 0);        // no solid contact with a trigger
    EXPECT_NEAR(rb.velocity().z, 10.f, 1e-3f);  // and no push back
    // Back through it: a second entry.
    rb.velocity({0.f, 0.f, -10.f});
    Steps(engine, 150);
    EXPECT_EQ(Count("tenter", "Crate"), 2);
    EXPECT_EQ(Count("texit", "Crate"), 2);
}

TEST_F(ContactTest, DestroyedBodyMidContactLeavesExitForTheLivingSideOnly) {
    GameObject& ground = MakeGround();
    Record(ground);
    GameObject& ball = MakeBall("Ball", {0.f, 0.55f, 0.f});
    Record(ball);
    GameObject& zone = GameObject::Create("Zone");
    zone.AddComponent<BoxCollider>(Vector3(3.f)).isTrigger(true);
    Record(zone);
    Steps(engine, 10);
    ASSERT_EQ(Count("enter", "Ball"), 1);
    ASSERT_EQ(Count("tenter", "Ball"), 1);
    Object::Destroy(ball);
    log.clear();
    Steps(engine, 1);  // one more step of stays, then the ball goes at the end of the frame
    const std::size_t afterDestroy = log.size();
    Steps(engine, 5);
    // The ground gets its exit once; the dead ball gets nothing; triggers are not told
    // about an object that no longer exists.
    EXPECT_EQ(Count("exit", "Ball"), 1);
    EXPECT_EQ(Count("exit", "Ground"), 0);
    for (std::size_t i = afterDestroy; i < log.size(); ++i) {
        EXPECT_NE(log[i].kind, "stay");
        EXPECT_NE(log[i].kind, "tstay");
        EXPECT_NE(log[i].kind, "texit");
    }
    for (auto& e : log) {
        if (e.kind == "exit") {
            EXPECT_FALSE(e.otherAlive);
        }
    }
    EXPECT_EQ(PhysicsWorld::Get().objectCount(), 2);
}

TEST_F(ContactTest, DisablingInsideACallbackStopsFurtherCallbacks) {
    // A box lands on a crate that destroys and deactivates itself on the first touch.
    static int enters;
    enters = 0;
    struct SelfRemover : Component {
        void OnCollisionEnter(const Collision&) override {
            ++enters;
            gameObject().SetActive(false);
            Object::Destroy(gameObject());
        }
    };
    MakeGround();
    GameObject& crate = MakeCrate("Crate", {0.f, 0.5f, 0.f}, Vector3(1.f), 1.f);
    crate.AddComponent<SelfRemover>();
    GameObject& ball = MakeBall("Ball", {0.f, 3.f, 0.f});
    Record(ball);
    Steps(engine, 3);
    // It touched the ground first and vanished then; the ball then falls on nothing but the ground.
    EXPECT_EQ(enters, 1);
    Steps(engine, 60);
    EXPECT_EQ(Count("enter", "Crate"), 0);
    EXPECT_EQ(Count("enter", "Ground"), 1);
}

TEST_F(ContactTest, DisabledObjectRejoinsAsANewContact) {
    GameObject& ground = MakeGround();
    Record(ground);
    GameObject& crate = MakeCrate("Crate", {0.f, 0.5f, 0.f}, Vector3(1.f), 1.f);
    Steps(engine, 5);
    ASSERT_EQ(Count("enter", "Crate"), 1);
    crate.SetActive(false);
    Steps(engine, 3);
    EXPECT_EQ(Count("exit", "Crate"), 1);
    crate.SetActive(true);
    Steps(engine, 5);
    EXPECT_EQ(Count("enter", "Crate"), 2);
    EXPECT_EQ(Count("exit", "Crate"), 1);
}

}  // namespace

namespace {

TEST_F(ContactTest, TriggerRidingOnABodyReportsWhatItMeetsButNotItsBody) {
    GameObject& post = GameObject::Create("Post");
    post.transform().position({0.f, 0.f, 5.f});
    post.AddComponent<BoxCollider>(Vector3(1.f, 1.f, 1.f));
    Record(post);
    GameObject& carrier = MakeCrate("Carrier", {0.f, 0.f, 0.f}, Vector3(0.5f), 1.f);
    auto& rb = *carrier.GetComponent<RigidBody>();
    rb.useGravity(false);
    GameObject& sensor = carrier.CreateChild("Sensor");
    sensor.transform().localPosition({0.f, 0.f, 2.f});
    sensor.AddComponent<SphereCollider>(1.f).isTrigger(true);
    Record(sensor);
    Steps(engine, 5);
    EXPECT_EQ(Count("tenter", "Carrier"), 0);  // never its own body
    rb.velocity({0.f, 0.f, 2.f});
    Steps(engine, 60);  // the sensor (2 m ahead) reaches the post first, and follows the body
    EXPECT_EQ(Count("tenter", "Post"), 1);
    EXPECT_EQ(Count("tenter", "Sensor"), 1);
    EXPECT_EQ(Count("enter", "Carrier"), 0);
    EXPECT_EQ(sensor.GetComponent<SphereCollider>()->attachedRigidbody(), &rb);
}

}  // namespace

namespace {

TEST_F(ContactTest, ObjectDestroyedImmediatelyInsideItsCallbackIsSafe) {
    // Both sides have listeners; the crate deletes itself at once while the ground's
    // callbacks for the same pair are still to come.
    static int enters;
    enters = 0;
    struct Vanisher : Component {
        void OnCollisionEnter(const Collision&) override {
            ++enters;
            Engine::Current().DestroyImmediate(gameObject());
        }
    };
    GameObject& ground = MakeGround();
    Record(ground);
    GameObject& crate = MakeCrate("Crate", {0.f, 0.6f, 0.f}, Vector3(1.f), 1.f);
    crate.AddComponent<Vanisher>();
    Record(crate);
    Steps(engine, 20);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
    EXPECT_EQ(Count("stay", "Crate"), 0);
    EXPECT_EQ(PhysicsWorld::Get().objectCount(), 1);
}

}  // namespace

namespace {

TEST_F(ContactTest, SleepingCompoundBodyKeepsItsContactsSteady) {
    // Each child shape of a compound body has its own manifold with the ground; once the
    // body sleeps, the pair must keep one step's contacts, not gather more every step.
    GameObject& ground = MakeGround();
    GameObject& root = GameObject::Create("Dumbbell");
    root.transform().position({0.f, 0.6f, 0.f});
    for (float x : {-2.f, 2.f}) {
        GameObject& end = root.CreateChild(x < 0 ? "L" : "R");
        end.transform().localPosition({x, 0.f, 0.f});
        end.AddComponent<BoxCollider>(Vector3(1.f));
    }
    auto& body = root.AddComponent<RigidBody>(4.f);
    auto& rootLog = root.AddComponent<ContactRecorder>();
    Record(ground);
    Steps(engine, 200);
    ASSERT_TRUE(body.IsSleeping());
    ASSERT_FALSE(rootLog.own.empty());
    const int asleep = rootLog.own.back().contacts;
    EXPECT_GE(asleep, 2);
    EXPECT_LE(asleep, 8);
    Steps(engine, 50);
    EXPECT_EQ(rootLog.own.back().kind, "stay");
    EXPECT_EQ(rootLog.own.back().contacts, asleep);
    EXPECT_EQ(log.back().contacts, asleep);
}

}  // namespace

namespace {

TEST_F(ContactTest, ListenersJoiningOrLeavingMidContactAreHeardFromThen) {
    // A ball at rest on the ground with nobody listening; listeners come and go meanwhile.
    struct ExitOnly : Component {
        int exits = 0;
        void OnCollisionExit(const Collision&) override { ++exits; }
    };
    struct Recruiter : Component {
        GameObject* recruit = nullptr;
        ContactRecorder* hired = nullptr;
        void OnCollisionStay(const Collision&) override {
            if (!hired) hired = &recruit->AddComponent<ContactRecorder>();
        }
    };
    GameObject& ground = MakeGround();
    GameObject& ball = MakeBall("Ball", {0.f, 0.5f, 0.f});
    Steps(engine, 10);

    // Added mid-contact: stays from the next step, and no enter (that went out already).
    ContactRecorder& late = Record(ball);
    Steps(engine, 3);
    EXPECT_EQ(Count("stay", "Ground"), 3);
    EXPECT_EQ(Count("enter", "Ground"), 0);
    // Gone again: nothing more.
    engine.DestroyImmediate(late);
    Steps(engine, 3);
    EXPECT_EQ(Count("stay", "Ground"), 3);

    // Added by the other side's callback: heard in that very step.
    auto& recruiter = ground.AddComponent<Recruiter>();
    recruiter.recruit = &ball;
    Steps(engine, 1);
    ASSERT_NE(recruiter.hired, nullptr);
    EXPECT_EQ(recruiter.hired->Count("stay", "Ground"), 1);

    // One that only listens for the end hears just that.
    auto& exitOnly = ball.AddComponent<ExitOnly>();
    Steps(engine, 3);
    EXPECT_EQ(exitOnly.exits, 0);
    ball.GetComponent<RigidBody>()->velocity({0.f, 8.f, 0.f});
    Steps(engine, 10);
    EXPECT_EQ(exitOnly.exits, 1);
    EXPECT_EQ(recruiter.hired->Count("exit", "Ground"), 1);
}

}  // namespace

namespace {

TEST_F(ContactTest, PairsAfterOneThatEndsKeepTheirOwnContacts) {
    // Balls resting on the ground in a row; the second leaves, by lifting off (its pair ends in
    // a step) or by being destroyed (dropped between steps). The others' pairs move down the
    // list and their manifolds change places: each must go on hearing just its own stays.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "lifted off");
        Engine fresh;
        GameObject& ground = MakeGround();
        std::vector<ContactRecorder*> balls;
        for (int i = 0; i < 5; ++i)
            balls.push_back(&MakeBall("Ball" + std::to_string(i), {2.f * static_cast<float>(i), 0.5f, 0.f})
                                 .AddComponent<ContactRecorder>());
        auto& groundLog = ground.AddComponent<ContactRecorder>();
        Steps(fresh, 10);
        for (ContactRecorder* b : balls) ASSERT_EQ(b->Count("enter", "Ground"), 1);

        GameObject& leaver = balls[1]->gameObject();
        if (destroy)
            Object::Destroy(leaver);
        else
            leaver.GetComponent<RigidBody>()->velocity({0.f, 8.f, 0.f});
        balls.erase(balls.begin() + 1);
        for (ContactRecorder* b : balls) b->own.clear();
        groundLog.own.clear();
        Steps(fresh, 30);
        EXPECT_EQ(groundLog.Count("exit", "Ball1"), 1);
        for (ContactRecorder* b : balls) {
            EXPECT_EQ(b->Count("stay", "Ground"), 30) << b->gameObject().name();
            EXPECT_EQ(b->Count("exit"), 0) << b->gameObject().name();
            EXPECT_EQ(groundLog.Count("stay", b->gameObject().name()), 30);
        }
        EXPECT_EQ(groundLog.Count("enter"), 0);
    }
}

}  // namespace
