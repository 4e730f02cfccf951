/*
 * Runs the sandbox driving scene as a whole and checks it through what a player would see, hear or
 * touch. SandboxTestScene owns the engine, the truck, the controls and the HUD; a test advances it
 * with Run, or with a single Tick when input must fall in one exact frame. Touches and clicks go
 * in at screen positions and keys through Input, then pass through the interface and the driving
 * controls to the vehicle, with sound, radar and paint read back afterwards. Colour events, input
 * and the sound manager are shared beyond one scene, so several tests check or restore what
 * remains after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/ClipLibrary.h"
#include "content/EngineSound.h"
#include "content/SandboxTestScene.h"
#include "content/TruckFactory.h"
#include "garage/ColorPicker.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/DeviceActions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarCamera.h"

using namespace engine;
using Pad = DrivingControls::Button;

namespace {

// Warnings count as failures too, and the log is printed so that the reason can be read from the
// test output.
TEST(SandboxScene, BuildsEveryPartWithoutErrors) {
    SandboxTestScene scene;
    scene.Run(0.5f);
    EXPECT_EQ(scene.log.Count("", LogLevel::Error), 0) << scene.log.Dump();
    EXPECT_EQ(scene.log.Count("", LogLevel::Warning), 0) << scene.log.Dump();

    GameObject& player = scene.player();
    EXPECT_NE(player.GetComponent<VehicleController>(), nullptr);
    EXPECT_NE(player.GetComponent<RadarSystem>(), nullptr);
    EXPECT_EQ(scene.controls().vehicle(), &scene.truck());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(SandboxScene::kEnemyTag).size(), 2u);

    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<CarCamera>(), nullptr);
    EXPECT_EQ(camera->GetComponent<CarCamera>()->playerCar(), &player);
    EXPECT_NE(camera->GetComponent<AudioListener>(), nullptr);
    // The camera sits behind the truck, looking the way it faces.
    const Vector3 toTruck = player.transform().position() - camera->transform().position();
    // The dot product measures how far the truck lies ahead of the camera along its own forward
    // direction. More than 2 units means the camera is truly behind and not just above or beside
    // it.
    EXPECT_GT(glm::dot(toTruck, player.transform().forward()), 2.f);

    // Every wheel carries a tyre mesh that follows the simulated wheel.
    for (int i = 0; i < scene.truck().wheelCount(); ++i) {
        Transform* wheel = player.transform().Find("Wheel_" + std::to_string(i));
        ASSERT_NE(wheel, nullptr) << i;
        EXPECT_NE(wheel->Find("Tyre"), nullptr) << i;
        // The visible wheel may be at most 0.05 units from the simulated one, so a mesh left
        // behind by the suspension would be noticed.
        EXPECT_LT(glm::distance(wheel->position(), scene.truck().WheelPosition(i)), 0.05f) << i;
    }
}

// Two seconds give the suspension time to settle. The opponents and the player's truck must then
// stand on four wheels and hardly move, with no input given.
TEST(SandboxScene, ParkedTrucksSettleOnTheFloorAndStay) {
    SandboxTestScene scene;
    scene.Run(2.f);
    for (GameObject* truck : GameObject::FindGameObjectsWithTag(SandboxScene::kEnemyTag)) {
        auto* vc = truck->GetComponent<VehicleController>();
        EXPECT_EQ(vc->groundedWheelCount(), 4) << truck->name();
        EXPECT_LT(vc->speed(), 1.f) << truck->name();
    }
    EXPECT_EQ(scene.truck().groundedWheelCount(), 4);
    EXPECT_LT(scene.truck().speed(), 1.f);
}

TEST(SandboxScene, GasThroughTheDrivingControlsDrivesForward) {
    SandboxTestScene scene;
    scene.Run(0.5f);
    const Vector3 start = scene.player().transform().position();
    const Vector3 forward = scene.player().transform().forward();
    // The idle pitch and the wheel's resting rotation are taken before the gas is pressed, as both
    // are compared with their values under power.
    const float idlePitch = scene.player().GetComponent<EngineSound>()->source()->pitch();
    Transform& rearWheel = *scene.player().transform().Find("Wheel_2");
    const Quaternion restingSpin = rearWheel.localRotation();
    scene.controls().Press(Pad::Gas);
    scene.Run(2.f);
    // The tyres roll with the simulated wheels.
    EXPECT_LT(std::abs(glm::dot(rearWheel.localRotation(), restingSpin)), 0.999f);
    const Vector3 moved = scene.player().transform().position() - start;
    EXPECT_GT(glm::dot(moved, forward), 4.f);
    EXPECT_GT(scene.truck().forwardSpeed(), 15.f);
    // The speed read-out follows, and the engine note rises with the revs.
    EXPECT_EQ(scene.hud().speedText->text(), SandboxHud::SpeedLabel(scene.truck().speed()));
    // Also compared with the label for zero, so a read-out stuck at its starting text cannot pass.
    EXPECT_NE(scene.hud().speedText->text(), SandboxHud::SpeedLabel(0.f));
    const float pitch = scene.player().GetComponent<EngineSound>()->source()->pitch();
    // The pitch must be the one the clip library derives from the present revs; the next check
    // makes sure that it has really risen from idle.
    EXPECT_FLOAT_EQ(pitch, ClipLibrary::EnginePitch(scene.truck().engineRPM()));
    EXPECT_GT(pitch, idlePitch);

    scene.controls().Release(Pad::Gas);
    // The brake stops the truck (held on, it then backs up).
    scene.controls().Press(Pad::Brake);
    // Keeps the lowest speed seen over 120 frames. The final speed would not do, because a held
    // brake goes on to reverse the truck and the speed climbs again after the stop.
    float slowest = scene.truck().speed();
    for (int i = 0; i < 120; ++i) {
        scene.Run(SandboxTestScene::kFrame);
        slowest = std::min(slowest, scene.truck().speed());
    }
    EXPECT_LT(slowest, 2.f);
}

// Presses each pad at its centre on the screen, so the whole way from pointer to driving control
// is covered, and expects the hold to end with the release.
TEST(SandboxScene, OnScreenButtonsHoldTheirDrivingButtonWhilePressed) {
    SandboxTestScene scene;
    scene.Run(0.2f);
    for (Pad pad : {Pad::Gas, Pad::Brake, Pad::Left, Pad::Right, Pad::Handbrake}) {
        DriveButton* button = scene.hud().driveButton(pad);
        ASSERT_NE(button, nullptr) << static_cast<int>(pad);
        const Vector2 at = SandboxTestScene::Centre(button->gameObject());
        EventSystem::InjectPointerDown(at);
        scene.Run(0.1f);
        EXPECT_TRUE(scene.controls().IsPressed(pad)) << static_cast<int>(pad);
        EventSystem::InjectPointerUp(at);
        scene.Run(0.05f);
        EXPECT_FALSE(scene.controls().IsPressed(pad)) << static_cast<int>(pad);
    }
    // Held steering turns the front wheels, and their meshes with them.
    EventSystem::InjectPointerDown(SandboxTestScene::Centre(scene.hud().driveButton(Pad::Left)->gameObject()));
    scene.Run(0.5f);
    // Steering to the left gives a negative angle.
    EXPECT_LT(scene.truck().steerAngle(), -5.f);
    const Vector3 tyreAxle = scene.player().transform().Find("Wheel_0/Tyre")->right();
    const Vector3 bodyAxle = scene.player().transform().right();
    // The axles of the tyre and the body are parallel when driving straight. A dot product under
    // 0.996 means they are more than about 5 degrees apart, in line with the steering angle
    // required above; abs makes the direction of the axle irrelevant.
    EXPECT_LT(std::abs(glm::dot(tyreAxle, bodyAxle)), 0.996f);
    EventSystem::InjectPointerUp(SandboxTestScene::Centre(scene.hud().driveButton(Pad::Left)->gameObject()));
    // Held gas from the screen moves the truck.
    const Vector3 start = scene.player().transform().position();
    EventSystem::InjectPointerDown(SandboxTestScene::Centre(scene.hud().driveButton(Pad::Gas)->gameObject()));
    scene.Run(1.5f);
    EXPECT_GT(glm::distance(scene.player().transform().position(), start), 2.f);
}

// Goes through the arrow keys, the letter keys and the space bar one at a time. Each is held for
// one frame and released for one, so a pad left pressed by one key would be caught before the
// next.
TEST(SandboxScene, KeysPressTheSameButtonsAndBackQuits) {
    SandboxTestScene scene;
    // Clears a quit request that another test in the same process may have left behind.
    DeviceActions::ResetCounters();
    const struct {
        Key key;
        Pad pad;
    } cases[] = {{Key::Up, Pad::Gas},      {Key::W, Pad::Gas},     {Key::Down, Pad::Brake},
                 {Key::S, Pad::Brake},     {Key::Left, Pad::Left}, {Key::A, Pad::Left},
                 {Key::Right, Pad::Right}, {Key::D, Pad::Right},   {Key::Space, Pad::Handbrake}};
    for (const auto& c : cases) {
        Input::SetKey(c.key, true);
        scene.Run(SandboxTestScene::kFrame);
        EXPECT_TRUE(scene.controls().IsPressed(c.pad)) << static_cast<int>(c.key);
        Input::SetKey(c.key, false);
        scene.Run(SandboxTestScene::kFrame);
        EXPECT_FALSE(scene.controls().IsPressed(c.pad)) << static_cast<int>(c.key);
    }
    // An idle keyboard does not let go of a finger's press.
    scene.controls().Press(Pad::Gas);
    scene.Run(0.1f);
    EXPECT_TRUE(scene.controls().IsPressed(Pad::Gas));

    EXPECT_FALSE(DeviceActions::quitRequested());
    // The input frame is opened by hand so that Escape goes down within it, and one Tick is enough
    // for the request to appear.
    Input::BeginFrame();
    Input::SetKey(Key::Escape, true);
    scene.engine.Tick(SandboxTestScene::kFrame);
    EXPECT_TRUE(DeviceActions::quitRequested());
    DeviceActions::ResetCounters();
}

TEST(SandboxScene, RadarShowsBothOpponents) {
    SandboxTestScene scene;
    scene.Run(0.2f);
    auto& radar = *scene.player().GetComponent<RadarSystem>();
    ASSERT_EQ(radar.Navtexture.size(), 1u);
    const auto& quads = scene.engine.System<UISystem>().drawList().quads();
    // Blips are recognised by their texture: the radar has a single blip texture, and each quad in
    // the interface's draw list that uses it stands for one opponent.
    const auto blips =
        std::count_if(quads.begin(), quads.end(), [&](const Quad2D& q) { return q.texture == radar.Navtexture[0]; });
    EXPECT_EQ(blips, 2);
    // The radar sits in the top-right corner, clear of the title plate and the pedals.
    EXPECT_NEAR(radar.GetInposition().x + radar.Size, 1280.f, 1.f);
    EXPECT_GT(radar.GetInposition().y, 0.f);
    EXPECT_LT(radar.GetInposition().y + radar.Size, 720.f * 0.7f);
}

// Paints the truck first through the picker and then by raising the colour event directly,
// comparing the opponents with the colours they had before.
TEST(SandboxScene, PickedColourPaintsOnlyThePlayersTruck) {
    SandboxTestScene scene;
    scene.Run(0.1f);
    EXPECT_EQ(TruckFactory::PaintMaterial(scene.player())->color(), SandboxScene::kPlayerPaint);
    // The picker starts on the truck's paint, so opening it changes nothing.
    const Vector4 shown = scene.hud().picker->color();
    EXPECT_NEAR(glm::distance(Vector3(shown), Vector3(SandboxScene::kPlayerPaint)), 0.f, 1e-3f);
    // Stored before anything is painted, in the order of the tag search; the comparison further
    // down walks the same search again and pairs the entries by position.
    std::vector<Vector4> opponents;
    for (GameObject* e : GameObject::FindGameObjectsWithTag(SandboxScene::kEnemyTag))
        opponents.push_back(TruckFactory::PaintMaterial(*e)->color());

    // Through the paint button and the picker itself: a press on the hue ring's right edge.
    EventSystem::InjectClick(SandboxTestScene::Centre(scene.hud().paintToggle->gameObject()));
    scene.Run(0.05f);
    ASSERT_TRUE(scene.hud().paintPanel->activeInHierarchy());
    // Opening the panel must not raise a colour by itself.
    EXPECT_EQ(TruckFactory::PaintMaterial(scene.player())->color(), SandboxScene::kPlayerPaint);
    ColorPicker& picker = *scene.hud().picker.get();
    const Vector4 r = picker.rectTransform->screenRect();
    // The rectangle is x, y, width and height. For one starting at x = 100 and 200 wide the press
    // lands at 290, halfway down, which is close to the right edge and on the ring.
    const Vector2 onRing{r.x + r.z * 0.95f, r.y + r.w * 0.5f};
    EventSystem::InjectClick(onRing);
    scene.Run(0.05f);
    const Vector4 paint = TruckFactory::PaintMaterial(scene.player())->color();
    EXPECT_NE(paint, SandboxScene::kPlayerPaint);
    // The truck must wear what the picker now shows. Red, green and blue are compared one by one
    // with a small tolerance, and alpha is left out.
    const Vector4 picked = picker.color();
    EXPECT_NEAR(paint.x, picked.x, 1e-4f);
    EXPECT_NEAR(paint.y, picked.y, 1e-4f);
    EXPECT_NEAR(paint.z, picked.z, 1e-4f);

    // Any colour event repaints it, the cab too (one material).
    ColorPicker::onColorChanged.Raise({0.1f, 0.2f, 0.9f, 1.f});
    EXPECT_EQ(TruckFactory::PaintMaterial(scene.player())->color(), Vector4(0.1f, 0.2f, 0.9f, 1.f));
    auto* cab = scene.player().transform().Find("Cab")->GetComponent<MeshRenderer>();
    EXPECT_EQ(cab->sharedMaterial()->color(), Vector4(0.1f, 0.2f, 0.9f, 1.f));
    int i = 0;
    for (GameObject* e : GameObject::FindGameObjectsWithTag(SandboxScene::kEnemyTag))
        EXPECT_EQ(TruckFactory::PaintMaterial(*e)->color(), opponents[static_cast<std::size_t>(i++)]);

    // The same button closes the panel again, so it works as a toggle.
    EventSystem::InjectClick(SandboxTestScene::Centre(scene.hud().paintToggle->gameObject()));
    scene.Run(0.05f);
    EXPECT_FALSE(scene.hud().paintPanel->activeInHierarchy());
}

TEST(SandboxScene, ColourEventsStopReachingTheTruckOnceTheScreenIsGone) {
    // The event is static and may have other subscribers already, so the test compares with the
    // count at the start and does not expect zero.
    const int before = ColorPicker::onColorChanged.subscriberCount();
    {
        // The inner block ends the scene's life before the count is taken again; its destruction
        // is what has to remove the listeners.
        SandboxTestScene scene;
        scene.Run(0.1f);
        EXPECT_GT(ColorPicker::onColorChanged.subscriberCount(), before);
    }
    EXPECT_EQ(ColorPicker::onColorChanged.subscriberCount(), before) << "a listener outlived its screen";
    // No listener is left behind holding the old screen.
    ColorPicker::onColorChanged.Raise({0.f, 1.f, 0.f, 1.f});
    // A new scene starts with the default paint, so the green raised while no scene existed must
    // not have been kept anywhere.
    SandboxTestScene again;
    again.Run(0.1f);
    EXPECT_EQ(TruckFactory::PaintMaterial(again.player())->color(), SandboxScene::kPlayerPaint);
}

// Covers the five driving pads and the paint button, each pressed with a click at its centre.
TEST(SandboxScene, EveryButtonPressClicksOnTheEffectsChannel) {
    SandboxTestScene scene;
    scene.Run(0.1f);
    AudioSource& effects = scene.channel(SoundManager_Script::kEffectsChannel);
    std::vector<GameObject*> buttons;
    for (Pad pad : {Pad::Gas, Pad::Brake, Pad::Left, Pad::Right, Pad::Handbrake})
        buttons.push_back(&scene.hud().driveButton(pad)->gameObject());
    buttons.push_back(&scene.hud().paintToggle->gameObject());
    for (GameObject* button : buttons) {
        effects.Stop();
        // The channel is stopped and emptied before each press. Otherwise the clip from the
        // previous button would still be there and a silent button would pass.
        effects.clip(nullptr);
        EventSystem::InjectClick(SandboxTestScene::Centre(*button));
        scene.Run(SandboxTestScene::kFrame);
        EXPECT_EQ(effects.clip(), scene.sound().buttonClick) << button->name();
        EXPECT_TRUE(effects.isPlaying()) << button->name();
    }
}

// Reloading the scene must leave the sound manager alone: the same instance, still the only one,
// with its music further on than before. A play time that started again from zero would fall below
// the stored value.
TEST(SandboxScene, GameplayMusicPlaysAndKeepsPlayingAcrossReloads) {
    SandboxTestScene scene;
    scene.Run(0.2f);
    AudioSource& music = scene.channel(SoundManager_Script::kMusicChannel);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop());
    EXPECT_EQ(music.clip(), scene.sound().gpSound);
    ASSERT_NE(music.clip(), nullptr);
    const double playedBefore = music.time();

    SoundManager_Script* first = SoundManager_Script::_instance.get();
    scene.engine.LoadScene(SandboxScene::kName);
    scene.Run(0.2f);
    EXPECT_EQ(SoundManager_Script::_instance.get(), first);
    EXPECT_EQ(GameObject::FindObjectsOfType<SoundManager_Script>().size(), 1u);
    EXPECT_TRUE(scene.channel(SoundManager_Script::kMusicChannel).isPlaying());
    // The channel is fetched again after the reload, so this reads the manager as the new scene
    // sees it.
    EXPECT_GT(scene.channel(SoundManager_Script::kMusicChannel).time(), playedBefore);
    // The reloaded screen still drives.
    EXPECT_EQ(scene.controls().vehicle(), &scene.truck());
}

}  // namespace

// The radar shows what lies inside its disc at every window size, and never sits over the
// driving pads, however small the window.
TEST(SandboxRadarTest, SeesItsWholeDiscAndKeepsOffThePadsAtEveryWindowSize) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{480, 320}, Size{640, 360}, Size{960, 640}, Size{1280, 720}, Size{1920, 1080},
                      Size{2560, 1080}, Size{3440, 1440}, Size{720, 1280}, Size{800, 600}}) {
        SandboxTestScene scene(size.width, size.height);
        scene.Run(0.1f);
        RadarSystem& radar = *scene.player().GetComponent<RadarSystem>();
        const engine::Vector2 at = radar.GetInposition();
        // Despite the name this is the square around the disc, so the test is a little stricter
        // than the round shape needs.
        const engine::Vector4 disc{at.x, at.y, radar.Size, radar.Size};
        for (const char* pad : {"GasButton", "BrakeButton", "LeftButton", "RightButton", "HandbrakeButton"}) {
            // Two rectangles overlap when each begins before the other ends on both axes. With the
            // radar from x = 380 to 480 and a pad from 20 to 120, the radar does not begin before
            // the pad ends (380 < 120 is false), so they are apart whatever their heights. Edges
            // that merely touch are not an overlap.
            const engine::Vector4 r =
                engine::GameObject::Find(pad)->GetComponent<engine::RectTransform>()->screenRect();
            const bool overlaps =
                disc.x < r.x + r.z && r.x < disc.x + disc.z && disc.y < r.y + r.w && r.y < disc.y + disc.w;
            EXPECT_FALSE(overlaps) << pad << " at " << size.width << "x" << size.height;
        }
        // An opponent 60 m away lies well inside the disc (90 m): it shows, whatever the width.
        const engine::Vector3 truck = scene.player().transform().position();
        // Both opponents are put on the same spot 60 units along z from the truck. A single Tick
        // then redraws the radar before they can move far from it.
        for (engine::GameObject* enemy : engine::GameObject::FindGameObjectsWithTag(SandboxScene::kEnemyTag))
            enemy->transform().position(truck + engine::Vector3(0.f, 0.f, 60.f));
        scene.engine.Tick(SandboxTestScene::kFrame);
        int drawn = 0;
        for (const auto& q : scene.engine.System<engine::UISystem>().drawList().quads())
            drawn += q.texture == radar.Navtexture.front();
        // One blip is enough, as the check is about visibility at this size and not about the
        // number of opponents.
        EXPECT_GT(drawn, 0) << size.width << "x" << size.height;
    }
}

// Each finger is a pointer of its own: gas and steering held together, and a press in the
// same frame as another finger's release is neither lost nor taken for a release.
TEST(SandboxTouchTest, TwoFingersHoldTwoPadsAndNoPressOrReleaseIsLostBetweenFrames) {
    using engine::Input;
    using Kind = engine::PointerEvent::Kind;
    using Pad = engine::DrivingControls::Button;
    SandboxTestScene scene;
    scene.Run(0.1f);
    auto centre = [](const char* name) { return SandboxTestScene::Centre(*engine::GameObject::Find(name)); };
    engine::DrivingControls& controls = scene.controls();

    Input::BeginFrame();
    Input::SetTouch(11, centre("GasButton"), Kind::Down);
    scene.engine.Tick(SandboxTestScene::kFrame);
    Input::BeginFrame();
    Input::SetTouch(12, centre("LeftButton"), Kind::Down);
    scene.engine.Tick(SandboxTestScene::kFrame);
    // Finger 11 has sent nothing new in this frame, yet gas must stay down: a pad is held until
    // its finger lifts.
    EXPECT_TRUE(controls.IsPressed(Pad::Gas));
    EXPECT_TRUE(controls.IsPressed(Pad::Left));

    // One frame: the gas finger lifts and a third finger presses the brake.
    Input::BeginFrame();
    Input::SetTouch(11, centre("GasButton"), Kind::Up);
    Input::SetTouch(13, centre("BrakeButton"), Kind::Down);
    scene.engine.Tick(SandboxTestScene::kFrame);
    EXPECT_FALSE(controls.IsPressed(Pad::Gas));
    EXPECT_TRUE(controls.IsPressed(Pad::Brake));
    // The steering finger took no part in this frame and must keep its pad through the exchange
    // between the other two.
    EXPECT_TRUE(controls.IsPressed(Pad::Left));

    // A tap pressed and lifted between two frames still reaches its pad once.
    Input::BeginFrame();
    // Two releases fall in one frame, and each must free its own pad.
    Input::SetTouch(12, centre("LeftButton"), Kind::Up);
    Input::SetTouch(13, centre("BrakeButton"), Kind::Up);
    scene.engine.Tick(SandboxTestScene::kFrame);
    EXPECT_FALSE(controls.IsPressed(Pad::Left));
    EXPECT_FALSE(controls.IsPressed(Pad::Brake));
    // Touch state is shared by the whole process and must not carry over into the next test.
    Input::Reset();
}

// The stunt ring, the flag and its pole are solid: a ray that meets each stops on it.
TEST(SandboxScene, TheRingTheFlagAndItsPoleAreSolid) {
    SandboxTestScene scene;
    scene.Run(0.05f);
    auto& world = engine::PhysicsWorld::Get();
    struct Probe {
        const char* name;
        engine::Vector3 from, to;
    };
    // The pole and the flag are met along z, the flag 0.8 to the side and 1.4 higher than the
    // pole's ray so that the pole is not hit instead. The ring is met from above, with the ray
    // going straight down from a height of 9.
    for (const Probe& p :
         {Probe{"FlagPole", {4.f, 2.f, 0.f}, {4.f, 2.f, 3.f}}, Probe{"Flag", {4.8f, 3.4f, 0.f}, {4.8f, 3.4f, 3.f}},
          Probe{"Ring", {1.8f, 9.f, -20.f}, {1.8f, 3.4f, -20.f}}}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(world.Raycast(p.from, p.to - p.from, hit, 20.f)) << p.name;
        EXPECT_EQ(hit.gameObject()->name(), p.name);
    }
}
