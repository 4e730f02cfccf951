/*
 * Drives the on-screen driving controls against two real trucks and checks what reaches each
 * truck's inputs. Button presses go into the controls, engine ticks carry them to the bound truck,
 * and the assertions read gas, brake, handbrake and steering back from that truck. Rebinding,
 * losing the truck and hiding the controls are covered too. Where an assertion follows a call with
 * no tick between, the effect has to be immediate.
 */
#include <gtest/gtest.h>

#include "platform/core/LogCapture.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/TruckScene.h"

using namespace engine;
using Button = DrivingControls::Button;

namespace {

// Members are built in declaration order, so the engine exists before the objects, and both trucks
// stand before the controls look for one. Only one truck carries the Player tag.
struct ControlsFixture : ::testing::Test {
    Engine engine;
    GameObject& ground = truck_scene::Ground();
    VehicleController& player = truck_scene::Truck("Player truck", "Player", Vector3(0.f, 0.5f, 0.f));
    VehicleController& other = truck_scene::Truck("Spare truck", "Untagged", Vector3(20.f, 0.5f, 0.f));
    GameObject& ui = GameObject::Create("Controls");
    DrivingControls& controls = ui.AddComponent<DrivingControls>();

    void Frames(int n) {
        // One tick is 0.02 s, so 50 frames make one second; the steering sums below rest on this.
        for (int i = 0; i < n; ++i) engine.Tick(0.02f);
    }
};

TEST_F(ControlsFixture, StartBindsThePlayerTruckAndHeldButtonsBecomeItsInputs) {
    // Binding happens by the first frame, so tests that need a truck run one before pressing.
    Frames(1);
    ASSERT_EQ(controls.vehicle(), &player);

    controls.Press(Button::Gas);
    Frames(1);
    EXPECT_FLOAT_EQ(player.gasInput(), 1.f);
    controls.Press(Button::Brake);
    controls.Press(Button::Handbrake);
    Frames(1);
    EXPECT_FLOAT_EQ(player.brakeInput(), 1.f);
    EXPECT_FLOAT_EQ(player.handbrakeInput(), 1.f);
    controls.Release(Button::Gas);
    controls.Release(Button::Brake);
    controls.Release(Button::Handbrake);
    Frames(1);
    EXPECT_FLOAT_EQ(player.gasInput(), 0.f);
    EXPECT_FLOAT_EQ(player.brakeInput(), 0.f);
    EXPECT_FLOAT_EQ(player.handbrakeInput(), 0.f);
    // The other truck is never touched.
    EXPECT_FLOAT_EQ(other.gasInput(), 0.f);
}

TEST_F(ControlsFixture, SteeringRampsTowardsLockAndBackToCentre) {
    controls.steerSpeed = 4.f;
    controls.steerReturnSpeed = 6.f;
    Frames(1);
    controls.Press(Button::Right);
    Frames(5);  // 0.1 s at 4 per second
    EXPECT_NEAR(player.steerInput(), 0.4f, 1e-4f);
    // Another 0.4 s at 4 per second would add 1.6 to 0.4; the input stops at full lock, 1.
    Frames(20);
    EXPECT_FLOAT_EQ(player.steerInput(), 1.f);
    // Both sides held cancel out, returning at the faster rate.
    controls.Press(Button::Left);
    // 0.1 s at the return rate of 6 takes off 0.6, leaving 0.4; the steering rate of 4 would leave
    // 0.6.
    Frames(5);
    EXPECT_NEAR(player.steerInput(), 0.4f, 1e-4f);
    controls.Release(Button::Right);
    Frames(50);
    EXPECT_FLOAT_EQ(player.steerInput(), -1.f);
    controls.Release(Button::Left);
    // From -1 at 6 per second the centre is about nine frames away; the rest show that it stays
    // there without overshooting.
    Frames(50);
    EXPECT_FLOAT_EQ(player.steerInput(), 0.f);
}

TEST_F(ControlsFixture, RebindingMovesTheButtonsToTheNewTruckAndClearsTheOld) {
    Frames(1);
    controls.Press(Button::Gas);
    controls.Press(Button::Right);
    Frames(10);
    ASSERT_FLOAT_EQ(player.gasInput(), 1.f);

    controls.Bind(other);
    // No frame has run since the rebind, so Bind itself must zero the old truck, which would
    // otherwise drive on with its last inputs.
    EXPECT_FLOAT_EQ(player.gasInput(), 0.f);
    EXPECT_FLOAT_EQ(player.steerInput(), 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(other.gasInput(), 1.f);  // the finger is still down
    EXPECT_FLOAT_EQ(player.gasInput(), 0.f);

    // GetVehicles follows the level set-up's truck when told where it is.
    controls.playerCarSource = [&] { return &player.gameObject(); };
    EXPECT_TRUE(controls.GetVehicles());
    EXPECT_EQ(controls.vehicle(), &player);
    EXPECT_FLOAT_EQ(other.gasInput(), 0.f);
}

TEST_F(ControlsFixture, MissingOrDestroyedTrucksAreSkippedWithALogLine) {
    Frames(1);
    LogCapture cap;
    controls.playerCarSource = [] { return static_cast<GameObject*>(nullptr); };
    EXPECT_FALSE(controls.GetVehicles());
    EXPECT_EQ(cap.Count("no player truck", LogLevel::Warning), 1);
    EXPECT_EQ(controls.vehicle(), &player);  // the old binding stands

    GameObject& bare = GameObject::Create("Bare");
    controls.playerCarSource = [&] { return &bare; };
    EXPECT_FALSE(controls.GetVehicles());
    EXPECT_EQ(cap.Count("has no vehicle controller", LogLevel::Warning), 1);

    controls.Press(Button::Gas);
    Object::Destroy(player.gameObject());
    // Gas is still held here, so each frame has an input to deliver and no truck to take it.
    Frames(3);  // bound truck gone: nothing to feed, nothing breaks
    EXPECT_EQ(controls.vehicle(), nullptr);
}

TEST_F(ControlsFixture, UnknownButtonsAreIgnoredEverywhere) {
    // Buttons come from widget set-up data; a bad value must be read as "not held".
    const auto bogus = static_cast<Button>(DrivingControls::kButtonCount + 3);
    LogCapture cap;
    controls.Press(bogus);
    controls.Release(bogus);
    EXPECT_FALSE(controls.IsPressed(bogus));
    EXPECT_FALSE(controls.IsPressed(static_cast<Button>(-1)));
    // Press and Release warn once each; the two IsPressed queries, one above the range and one
    // below it, answer false without logging.
    EXPECT_EQ(cap.Count("unknown button", LogLevel::Warning), 2);
}

TEST_F(ControlsFixture, HidingTheControlsLetsGoOfEverything) {
    Frames(1);
    int presses = 0;
    Button last = Button::Brake;
    controls.onPress.Subscribe([&](Button b) {
        ++presses;
        last = b;
    });
    controls.Press(Button::Gas);
    controls.Press(Button::Left);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(last, Button::Left);
    Frames(5);
    ui.SetActive(false);
    // Read before any tick: hiding must zero the truck at once.
    EXPECT_FLOAT_EQ(player.gasInput(), 0.f);
    EXPECT_FLOAT_EQ(player.steerInput(), 0.f);
    ui.SetActive(true);
    // A frame after showing again proves the press was forgotten, not merely paused; a rebind, by
    // contrast, keeps held buttons.
    Frames(1);
    EXPECT_FALSE(controls.IsPressed(Button::Gas));
    EXPECT_FLOAT_EQ(player.gasInput(), 0.f);

    LogCapture cap;
    controls.Press(static_cast<Button>(42));
    EXPECT_EQ(cap.Count("unknown button", LogLevel::Warning), 1);
}

}  // namespace
