/*
 * Checks the menu's keyboard focus by sending key presses through Input and reading the name of
 * the object the EventSystem has selected. The fixture stores the consent and the claimed bonus,
 * launches and closes any ad, so each test starts on the title. PressKey spends two frames, one
 * with the key down and one with it up. The last test sends a click instead and expects the same
 * menu to answer.
 */
#include "menu/MenuNavigation.h"
#include "menu/MenuTestScene.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {

struct MenuNavigationTest : ::testing::Test {
    MenuTestScene scene;
    MenuNavigation& nav() { return *GameObject::FindObjectOfType<MenuNavigation>(); }
    std::string Focused() {
        GameObject* go = EventSystem::current().currentSelectedGameObject();
        return go ? go->name() : "<none>";
    }
    // Both values must be stored before Launch, because the menu is built there; on an empty store
    // the consent dialog would open.
    void SetUp() override {
        scene.prefs().SetInt(ConsentScript::kConsentKey, ConsentScript::kAgreed);
        scene.DailyBonusClaimedToday();
        scene.Launch();
        scene.CloseAd();
    }
};

TEST_F(MenuNavigationTest, TheKeysWalkFromTitleToALevelLikeAFingerWould) {
    EXPECT_EQ(Focused(), "Play") << "the title focuses Play";
    scene.PressKey(Key::Enter);
    scene.CloseAd();
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().ModeSelection));
    EXPECT_EQ(Focused(), "Mode0");
    scene.PressKey(Key::Right);
    EXPECT_EQ(Focused(), "Mode1");
    scene.PressKey(Key::Down);
    EXPECT_EQ(Focused(), "mudRaceLocked") << "a locked card is focused through its lock, which explains it";
    scene.PressKey(Key::Space);
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().mudRaceLocked));
    scene.PressKey(Key::Up);
    scene.PressKey(Key::Left);
    EXPECT_EQ(Focused(), "Mode0");
    scene.PressKey(Key::Space);  // A presses as Enter does
    scene.CloseAd();
    EXPECT_EQ(Constant::modeID, 0);
    // The loop below presses Down at most three times and stops at Level1, so it does not depend
    // on which control has the focus first.
    scene.Run(2.3f);
    // Level 1 is the only open level; the arrows reach it.
    for (int i = 0; i < 3 && Focused() != "Level1"; ++i) scene.PressKey(Key::Down);
    EXPECT_EQ(Focused(), "Level1");
}

TEST_F(MenuNavigationTest, AnOpenDialogKeepsTheFocusInsideItAndBackClosesIt) {
    scene.PressKey(Key::Escape);
    ASSERT_TRUE(MenuTestScene::Up(scene.menu().Exit_dialog));
    scene.CloseAd();
    scene.Run(0.1f);
    EXPECT_EQ(Focused(), "No") << "the safe answer first";
    // The moves may end on either answer, but not on a button behind the dialog.
    for (Key k : {Key::Left, Key::Up, Key::Down}) scene.PressKey(k);
    EXPECT_TRUE(Focused() == "No" || Focused() == "Yes") << Focused();
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().Exit_dialog));
    EXPECT_EQ(Focused(), "Play");
    EXPECT_FALSE(DeviceActions::quitRequested());
}

// The ring round the focus is only seen: frames nobody sees leave it, and the first drawn
// frame after them puts it round the button the keys moved to meanwhile.
TEST_F(MenuNavigationTest, TheFocusRingIsRoundTheFocusOnTheFirstDrawnFrame) {
    // The rect holds x, y, width and height: (100, 50, 200, 40) gives the centre (200, 70).
    const auto centre = [](const char* name) {
        const Vector4 r = GameObject::Find(name)->GetComponent<RectTransform>()->screenRect();
        return Vector2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    };
    ASSERT_EQ(Focused(), "Play");
    scene.engine->framesDrawn = false;
    scene.PressKey(Key::Escape);
    scene.CloseAd();
    scene.Run(0.1f);
    ASSERT_EQ(Focused(), "No");
    scene.engine->framesDrawn = true;
    // 0.02 s is 1.2 frames, which Run rounds to one, so a ring that arrives a frame late fails.
    scene.Run(0.02f);
    ASSERT_TRUE(GameObject::Find("FocusRing") != nullptr) << "the ring is up";
    const Vector2 ring = centre("FocusRing"), no = centre("No");
    EXPECT_NEAR(ring.x, no.x, 1.f);
    EXPECT_NEAR(ring.y, no.y, 1.f);
}

TEST_F(MenuNavigationTest, ATapReachesTheSameHandlersAsTheKeys) {
    scene.engine->System<UISystem>().pollInput = false;
    const Vector4 r = GameObject::Find("Settings")->GetComponent<RectTransform>()->screenRect();
    EventSystem::InjectClick({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    scene.Run(0.05f);
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().Setting));
    // A count of two would mean that one tap ran the handler twice.
    EXPECT_EQ(scene.events->Count("Setting_Sounds_Music"), 1);
}

}  // namespace
