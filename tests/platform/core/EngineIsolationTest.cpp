/*
 * Runs two engines at once and checks that static calls such as Time, Camera::allCameras and tag
 * searches answer for the engine made last, then for the first again once the second is gone.
 * Inner scopes end the second engine, so the checks after them read the first one's untouched
 * state. A further test follows tag searches through changes of the object tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

using namespace engine;

// Two live engines (a tool beside the game, a test beside a fixture) keep their own clock
// and their own cameras and lights.
TEST(EngineIsolationTest, ASecondEngineKeepsItsOwnClockAndLeavesTheFirstOnesAlone) {
    Engine first;
    first.Run(10, 0.1f);
    Time::timeScale(0.5f);
    {
        auto second = std::make_unique<Engine>();
        EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.0) << "the new engine starts its own clock";
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        second->Tick(0.25f);
        EXPECT_EQ(Time::frameCount(), 1);
    }
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-6) << "the first engine's clock was not reset";
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    first.Tick(0.1f);
    // At half speed a frame of 0.1 s adds 0.05 s to the 1.0 s already passed.
    EXPECT_NEAR(Time::timeAsDouble(), 1.05, 1e-6);
}

TEST(EngineIsolationTest, CamerasAndLightsBelongToTheEngineThatMadeThem) {
    Engine first;
    GameObject& eye = GameObject::Create("eye");
    eye.AddComponent<Camera>();
    eye.AddComponent<Light>();
    first.Tick(0.f);
    ASSERT_EQ(Camera::allCameras().size(), 1u);
    {
        Engine second;
        EXPECT_TRUE(Camera::allCameras().empty());
        EXPECT_TRUE(Light::active().empty());
        GameObject::Create("other eye").AddComponent<Camera>();
        EXPECT_EQ(Camera::allCameras().size(), 1u);
    }
    ASSERT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras().front(), eye.GetComponent<Camera>());
    EXPECT_EQ(Light::active().size(), 1u);
}

// Searches by tag are answered from a kept list: every change to the tree shows at once.
TEST(EngineIsolationTest, SearchesByTagFollowEveryChangeOfTheTree) {
    Engine engine;
    // The search is static, so this same lambda asks whichever engine is current when it is
    // called.
    auto names = [] {
        std::vector<std::string> out;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy")) out.push_back(g->name());
        return out;
    };
    GameObject& a = GameObject::Create("a");
    a.tag("Enemy");
    GameObject& b = GameObject::Create("b");
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
    b.tag("Enemy");
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    a.SetActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"b"}));
    a.SetActive(true);
    GameObject& holder = GameObject::Create("holder");
    holder.SetActive(false);
    // The object stays active itself; only its new parent is off, and that is enough to hide it.
    b.transform().SetParent(&holder.transform());
    EXPECT_EQ(names(), (std::vector<std::string>{"a"})) << "under an inactive parent";
    GameObject& c = a.CreateChild("c");
    c.tag("Enemy");
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
    Object::Destroy(a);
    engine.Tick(0.f);
    // Destroying a takes its child c along, and b is still hidden under the inactive holder.
    EXPECT_TRUE(names().empty());
    {
        Engine other;
        GameObject::Create("elsewhere").tag("Enemy");
        EXPECT_EQ(names(), (std::vector<std::string>{"elsewhere"})) << "each engine its own objects";
    }
    // The first engine is asked again and must not report the other engine's object.
    EXPECT_TRUE(names().empty());
}
