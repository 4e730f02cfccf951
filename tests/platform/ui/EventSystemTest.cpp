/*
 * Sends pointer and key input to widgets in a test scene and reads the outcome from click counts,
 * tints, raycast hits and recorded presses. Injected pointer events act at once, while state set
 * through Input is picked up by the next engine tick. Pointer positions are screen pixels with y
 * growing downwards, whereas widget positions count from the centre with y growing upwards, so a
 * widget at y 200 sits at screen y 540 - 200 = 340.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/UiTestScene.h"

using namespace engine;

namespace {

// Puts one button on an image and counts its clicks. The subscription keeps the address of this
// object, so the clicks land in the scene that was constructed and a copy would not see them.
struct ButtonScene : UiTestScene {
    Button* button = nullptr;
    int clicks = 0;
    ButtonScene() {
        // 200 x 100 at the centre of a 1920 x 1080 screen: x 860..1060, y 490..590.
        Image& img = ImageWidget("button", {0.f, 0.f}, {200.f, 100.f});
        button = &img.gameObject().AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
    }
};

TEST(ButtonClick, NeedsPressAndReleaseOverAnInteractableButton) {
    struct Case {
        const char* name;
        Vector2 down, up;
        bool interactable;
        int clicks;
    };
    // A click needs both ends over the button. The edge row presses on the top left corner and
    // releases on the bottom right one, so the borders count as inside.
    const Case cases[] = {
        {"press and release inside", {960.f, 540.f}, {1000.f, 560.f}, true, 1},
        {"release outside", {960.f, 540.f}, {300.f, 300.f}, true, 0},
        {"press outside, release inside", {300.f, 300.f}, {960.f, 540.f}, true, 0},
        {"not interactable", {960.f, 540.f}, {960.f, 540.f}, false, 0},
        {"on the edge", {860.f, 490.f}, {1060.f, 590.f}, true, 1},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps the click count and the pressed state from carrying over.
        ButtonScene scene;
        scene.button->interactable(c.interactable);
        EventSystem::InjectPointerDown(c.down);
        EventSystem::InjectPointerUp(c.up);
        EXPECT_EQ(scene.clicks, c.clicks) << c.name;
    }
}

TEST(ButtonClick, TintsByStateAndIgnoresAGroupThatIsNotInteractable) {
    ButtonScene scene;
    auto* image = scene.button->GetComponent<Image>();
    EventSystem::InjectPointerDown({960.f, 540.f});
    EXPECT_TRUE(scene.button->pressed());
    EXPECT_EQ(image->tint(), scene.button->pressedColor);
    EventSystem::InjectPointerUp({960.f, 540.f});
    EXPECT_EQ(image->tint(), scene.button->normalColor);

    // The group sits on the canvas object, above the button, and still locks it.
    auto& group = scene.canvasObject->AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(scene.button->IsInteractable());
    // The count stays at 1, from the press and release above, because the locked group stops this
    // click.
    EventSystem::InjectClick({960.f, 540.f});
    EXPECT_EQ(scene.clicks, 1);
    // The press tint was in place straight after the event; the change made in the group is looked
    // for only after a tick has let the button update.
    scene.engine.Tick(0.016f);
    EXPECT_EQ(image->tint(), scene.button->disabledColor);
    // Keyboard and gamepad presses obey the same rule.
    scene.button->Press();
    EXPECT_EQ(scene.clicks, 1);
    group.interactable = true;
    scene.button->Press();
    EXPECT_EQ(scene.clicks, 2);
}

TEST(Raycast, APanelInAGroupThatBlocksRaycastsShieldsWhatIsBehind) {
    ButtonScene scene;
    // A full-screen panel painted after (over) the button.
    Image& panel = scene.ImageWidget("panel", {0.f, 0.f}, {0.f, 0.f});
    // Created with zero size, the panel covers the canvas only once it is stretched.
    panel.rectTransform()->Stretch();
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();

    // Hits are listed front to back, the panel before the button it covers. A click goes to the
    // front hit, so the panel swallows it although it has no click handler.
    auto hits = scene.ui().RaycastAll({960.f, 540.f});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), &panel.gameObject());
    EventSystem::InjectClick({960.f, 540.f});
    EXPECT_EQ(scene.clicks, 0);

    // Letting rays through the group hands the press to the button behind.
    group.blocksRaycasts = false;
    hits = scene.ui().RaycastAll({960.f, 540.f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), &scene.button->gameObject());
    EventSystem::InjectClick({960.f, 540.f});
    EXPECT_EQ(scene.clicks, 1);

    // A panel that is not a raycast target, or is hidden, never blocks.
    group.blocksRaycasts = true;
    panel.raycastTarget = false;
    EventSystem::InjectClick({960.f, 540.f});
    EXPECT_EQ(scene.clicks, 2);
    // The target flag goes back on first, so that hiding the object is the one reason left for the
    // click to pass.
    panel.raycastTarget = true;
    panel.gameObject().SetActive(false);
    EventSystem::InjectClick({960.f, 540.f});
    EXPECT_EQ(scene.clicks, 3);
}

TEST(Raycast, HigherSortingOrderTakesThePointerFirst) {
    ButtonScene scene;
    // A second canvas with a full-screen image: its sorting order against the first canvas decides
    // who gets the click.
    GameObject& overlay = GameObject::Create("Overlay");
    auto& canvas = overlay.AddComponent<Canvas>();
    auto& rt = overlay.CreateChild("cover").AddComponent<RectTransform>();
    rt.Stretch();
    rt.gameObject().AddComponent<Image>();
    canvas.sortingOrder = -1;  // behind the first canvas
    EventSystem::InjectClick({960.f, 540.f});
    EXPECT_EQ(scene.clicks, 1);
    // Now the cover is in front. The count stays at 1, yet the pointer still counts as being over
    // an object.
    canvas.sortingOrder = 5;
    EventSystem::InjectClick({960.f, 540.f});
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_TRUE(scene.ui().eventSystem().IsPointerOverGameObject());
}

// Keeps the position of each press and the camera of the latest one. Below, a second instance is
// also used as a plain component to assign as the canvas camera.
struct Recorder : Component, IPointerDownHandler {
    std::vector<Vector2> presses;
    Handle<Component> camera;
    void OnPointerDown(PointerEventData& e) override {
        presses.push_back(e.pressPosition);
        camera = e.pressEventCamera;
    }
};

TEST(PointerEvents, BubbleUpToTheFirstHandlerAndReportTheCanvasCamera) {
    UiTestScene scene;
    auto& parent = scene.Widget("parent", {0.f, 0.f}, {400.f, 400.f});
    auto& recorder = parent.gameObject().AddComponent<Recorder>();
    // The child graphic takes the hit; its parent handles the press.
    scene.ImageWidget("child", {0.f, 0.f}, {100.f, 100.f}, &parent.gameObject());
    auto& cameraStandIn = GameObject::Create("Camera").AddComponent<Recorder>();
    scene.canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    scene.canvas->worldCamera = &cameraStandIn;

    // This point is 10 px right of and 10 px above the centre, inside the child, which reaches 50
    // px each way. The child has no press handler, so the event climbs to the recorder on the
    // parent.
    EventSystem::InjectPointerDown({970.f, 530.f});
    ASSERT_EQ(recorder.presses.size(), 1u);
    EXPECT_EQ(recorder.presses[0], Vector2(970.f, 530.f));
    EXPECT_EQ(recorder.camera.get(), &cameraStandIn);
    // The parent has no graphic of its own: outside the child nothing is hit.
    EventSystem::InjectPointerUp({970.f, 530.f});
    // 140 px right of the centre is inside the parent's 200 px reach but beyond the child's 50 px,
    // so no second press is recorded.
    EventSystem::InjectPointerDown({1100.f, 540.f});
    EXPECT_EQ(recorder.presses.size(), 1u);
}

}  // namespace

namespace {

// The tint is only seen, so frames nobody sees may leave it behind; the next drawn frame
// shows the button's state of that frame.
TEST(ButtonTint, IsRightOnTheFirstDrawnFrameAfterFramesNobodySaw) {
    struct Case {
        const char* name;
        bool locked, selected;
        // Points at a colour member of Button, so a row is compared with the button's own setting
        // and not with a fixed colour.
        Vector4 Button::*expected;
    };
    const Case cases[] = {
        {"a group above locks it", true, false, &Button::disabledColor},
        {"the keys select it", false, true, &Button::selectedColor},
        {"locked and selected", true, true, &Button::disabledColor},
        {"back to plain", false, false, &Button::normalColor},
    };
    // One scene serves all rows, so each starts from the state the row before left behind; the
    // last row has to undo both the lock and the selection.
    ButtonScene scene;
    auto* image = scene.button->GetComponent<Image>();
    auto& group = scene.canvasObject->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        scene.engine.framesDrawn = false;
        group.interactable = !c.locked;
        scene.ui().eventSystem().SetSelectedGameObject(c.selected ? &scene.button->gameObject() : nullptr);
        // The new state is set and three ticks pass unseen before the single drawn tick has to
        // show it.
        scene.engine.Run(3, 0.016f);
        scene.engine.framesDrawn = true;
        scene.engine.Tick(0.016f);
        EXPECT_EQ(image->tint(), scene.button->*c.expected) << c.name;
    }
}

TEST(KeyboardNavigation, MovesBetweenInteractableButtonsAndSubmitPresses) {
    UiTestScene scene;
    std::vector<std::string> pressed;
    auto make = [&](const char* name, Vector2 at) -> Button& {
        Image& img = scene.ImageWidget(name, at, {100.f, 60.f});
        auto& b = img.gameObject().AddComponent<Button>();
        // The name is captured by value because the parameter is gone by the time a click runs.
        b.onClick.Subscribe([&pressed, name] { pressed.push_back(name); });
        return b;
    };
    // Screen positions: a row at y 340 and one button under the middle, at y 740.
    Button& left = make("left", {-300.f, 200.f});
    Button& middle = make("middle", {0.f, 200.f});
    Button& right = make("right", {300.f, 200.f});
    Button& below = make("below", {20.f, -200.f});
    EventSystem& events = scene.ui().eventSystem();

    EXPECT_FALSE(events.Submit());  // nothing selected yet
    // With nothing selected, the first move picks a starting button instead of stepping away from
    // one.
    EXPECT_EQ(events.Navigate({1.f, 0.f}), &left.gameObject());
    EXPECT_EQ(events.Navigate({1.f, 0.f}), &middle.gameObject());
    // Down is positive y here: the move goes from (960, 340) to (980, 740), and the 20 px sideways
    // offset does not matter.
    EXPECT_EQ(events.Navigate({0.f, 1.f}), &below.gameObject());
    EXPECT_EQ(events.Navigate({0.f, 1.f}), &below.gameObject());  // nothing further down
    // Seen from below, middle is 20 px off the vertical line while left and right are 320 and 280
    // px off, so middle is chosen.
    EXPECT_EQ(events.Navigate({0.f, -1.f}), &middle.gameObject());
    // A locked button is stepped over.
    right.interactable(false);
    // The selection stays put: the locked button is no candidate, and below, 20 px to the right
    // but 400 px down, is not taken for a move to the right.
    EXPECT_EQ(events.Navigate({1.f, 0.f}), &middle.gameObject());
    EXPECT_TRUE(events.Submit());
    scene.engine.Tick(0.016f);
    EXPECT_EQ(middle.GetComponent<Image>()->tint(), middle.selectedColor);
    EXPECT_EQ(left.GetComponent<Image>()->tint(), left.normalColor);
    // Submit goes by the state at the moment of the press: with the button locked it returns false
    // and adds no second entry.
    middle.interactable(false);
    EXPECT_FALSE(events.Submit());
    EXPECT_EQ(pressed, std::vector<std::string>{"middle"});
}

}  // namespace

namespace {

TEST(AppInput, ThePointerAndTheKeysReachTheWidgets) {
    // Input state is static and outlives a scene, so it is cleared at both ends of the test to
    // keep tests apart.
    Input::Reset();
    ButtonScene scene;
    // A finger down, a frame, then up over the button.
    Input::SetPointer({960.f, 540.f});
    Input::SetPointerButton(true);
    scene.engine.Tick(0.016f);
    EXPECT_TRUE(scene.button->pressed());
    // Starts the next input frame, so that press and release fall into different frames.
    Input::BeginFrame();
    Input::SetPointerButton(false);
    scene.engine.Tick(0.016f);
    EXPECT_EQ(scene.clicks, 1);

    // Keys move the selection only where the screen asks for it.
    Input::BeginFrame();
    Input::SetKey(Key::Down, true);
    Input::SetKey(Key::Enter, true);
    scene.engine.Tick(0.016f);
    EXPECT_EQ(scene.clicks, 1);
    scene.ui().keyboardNavigation = true;
    // Both keys are still held from the part above; clearing them makes the next two calls fresh
    // presses.
    Input::Reset();
    Input::SetKey(Key::Down, true);
    Input::SetKey(Key::Enter, true);
    // Down and Enter arrive in the same tick and together give exactly one more click.
    scene.engine.Tick(0.016f);
    EXPECT_EQ(scene.clicks, 2);
    Input::Reset();
}

}  // namespace
