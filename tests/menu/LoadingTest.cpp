/*
 * Tests the loading screen's two jobs: passing on to the requested screen, and showing tips that
 * carry on from one screen to the next. The fixture registers small scenes that hold just a named
 * object, and the tests step the engine by hand, so every wait is an exact sum of frames.
 */
#include <gtest/gtest.h>

#include "content/LoadingScene.h"
#include "menu/Loading.h"
#include "menu/loadingHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

struct LoadingTest : ::testing::Test {
    Engine engine;
    LoadingTest() {
        Constant::ResetRunState();
        // Static members outlive a test, so this is set back to 0 before each one; otherwise the
        // first tip would depend on which test ran before.
        loadingHandler::i = 0;
        SceneManager::RegisterScene(Constant::LoadingScreen, &LoadingScene::Build);
        SceneManager::RegisterScene(Constant::HomeScreen, [](Scene&) { GameObject::Create("Menu"); });
        SceneManager::RegisterScene(Constant::StuntRaceScreen, [](Scene&) { GameObject::Create("Stunts"); });
    }
    ~LoadingTest() override { Constant::ResetRunState(); }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) engine.Tick(1.f / 60.f);
    }
};

TEST_F(LoadingTest, ItOpensTheChosenScreenOrTheMenu) {
    struct Case {
        std::string requested, opened;
    };
    // An empty request and a name with no registered screen both have to end at the menu.
    for (const Case& c : {Case{Constant::StuntRaceScreen, Constant::StuntRaceScreen}, Case{"", Constant::HomeScreen},
                          Case{"NoSuchScreen", Constant::HomeScreen}, Case{"Loading", Constant::HomeScreen}}) {
        LogCapture log;
        Constant::CurrentScene = c.requested;
        SceneManager::LoadScene(Constant::LoadingScreen);
        Frames(5);
        EXPECT_EQ(SceneManager::activeSceneName(), c.opened) << "requested '" << c.requested << "'";
        EXPECT_FALSE(Loading::busy());
    }
}

TEST_F(LoadingTest, TheTipsRotateAcrossScreens) {
    // A screen with three tips that is shown for 3 s: tip 1, then tip 2.
    SceneManager::RegisterScene("Tips", [](Scene&) {
        GameObject& go = GameObject::Create("Tips");
        Text& text = go.AddComponent<Text>();
        auto& tips = go.AddComponent<loadingHandler>();
        tips.LoadingTexts = {"one", "two", "three"};
        tips.loadingTextBar = text;
    });
    SceneManager::LoadScene("Tips");
    // A tick of zero length lets the new screen start without using up any of the tip's time.
    engine.Tick(0.f);
    Text* text = GameObject::Find("Tips")->GetComponent<Text>();
    EXPECT_EQ(text->text(), "one");
    // 150 ticks of 0.02 seconds make the 3 seconds after which the second tip is due.
    for (int k = 0; k < 150; ++k) engine.Tick(0.02f);
    EXPECT_EQ(text->text(), "two");
    EXPECT_EQ(loadingHandler::i, 1);
    SceneManager::LoadScene("Tips");
    engine.Tick(0.f);
    EXPECT_EQ(GameObject::Find("Tips")->GetComponent<Text>()->text(), "two") << "the next screen goes on from tip 2";
    // Another 5 seconds bring the value to 3, the length of the list, and the screen after that
    // has to begin again at the first tip.
    for (int k = 0; k < 250; ++k) engine.Tick(0.02f);
    EXPECT_EQ(loadingHandler::i, 3);
    SceneManager::LoadScene("Tips");
    engine.Tick(0.f);
    EXPECT_EQ(GameObject::Find("Tips")->GetComponent<Text>()->text(), "one") << "after the whole list it starts over";
}

}  // namespace
