/*
 * Builds the interface of a run in code: a canvas full of widgets, and a GamePlayHud on an object
 * of its own that receives handles to the parts it has to show, hide or fill in. Build creates
 * both objects, then passes them through the builders below, the mode deciding which panels and
 * result lines exist. The dialogs and prompts are built complete and left switched off. Button
 * presses go the other way, through callbacks that look up the live GamePlayHud at the moment of
 * the press. Keyboard focus and the countdown sounds come last, since focus searches the finished
 * dialogs by widget name.
 */
#include "content/GamePlayHudBuilder.h"

#include <string>

#include "combat/StatsPointsAnimHandler.h"
#include "content/CountdownSprites.h"
#include "content/DriveButton.h"
#include "content/DrivePadBuilder.h"
#include "content/MenuWidgets.h"
#include "content/SpriteCache.h"
#include "content/UiKit.h"
#include "levelplay/ControlsHint.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/HudInputRelay.h"
#include "levelplay/RaceReadout.h"
#include "levelplay/ResultStars.h"
#include "levelplay/RunInfo.h"
#include "levelplay/StuckHint.h"
#include "menu/MenuNavigation.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteFactory.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"
#include "services/GoogleAdMobController.h"
#include "services/RewardedVideoButton.h"

using namespace engine;
using Pad = DrivingControls::Button;

namespace {

// The pause and result dialogs make room for the large banner on the right only where it is
// drawn; otherwise they are centred.
Vector2 BesideBigBanner() {
    // The shift is in canvas units. A 900 wide plate moved by -470 reaches from 920 to 20 left of
    // the centre, so it stays within the left half of the 1920 wide canvas.
    return GoogleAdMobController::PlacementsDrawn() ? Vector2{-470.f, 0.f} : Vector2{0.f, 0.f};
}

// The top row sits below the standard banner where one is drawn, nearer the edge otherwise.
float Top(float y) { return GoogleAdMobController::PlacementsDrawn() ? y : y + 60.f; }

// A watch-a-video button that says so while no video can be offered.
Button& VideoButton(Button& button, const char* unavailable) {
    // The component goes on the button's own object, and the same button comes back, so a caller
    // can wrap the creation of a button and still store it in a HUD field.
    button.gameObject().AddComponent<RewardedVideoButton>().unavailableText = unavailable;
    return button;
}

// Calls a HUD operation on the live HUD, whatever happened to the one that was built.
std::function<void()> OnHud(void (GamePlayHud::*op)()) {
    // Only the member pointer is captured, so the callback holds no reference to a HUD that may be
    // gone by then. A press while there is no current HUD does nothing.
    return [op]() {
        if (GamePlayHud* hud = GamePlayHud::Current()) (hud->*op)();
    };
}

// The dimmed backdrop a dialog plate sits on: showing and hiding a dialog means this.
GameObject& Backdrop(GameObject& plate) { return plate.transform().parent()->gameObject(); }

// Switches the object off and passes it on, so one statement can both hide a widget and fill the
// HUD field that will show it later. Call it once the widget's children are in place.
Handle<GameObject> Hidden(GameObject& go) {
    go.SetActive(false);
    return go;
}

// A driving pad that also tells the HUD of its presses. Rest heights are the ones the HUD
// slides the pads back to.
void MakePad(GameObject& parent, DrivingControls& controls, Pad which, const char* name, Vector2 anchor, float x,
             float y, float size, Vector4 color, std::shared_ptr<Texture> icon, const char* caption) {
    // Each pad shows either an icon or a caption; the caller passes null for the other. The relay
    // has to sit on the pad's own object, which is why it is added to what Make returns.
    DrivePadBuilder::Make(parent, controls, which, name, anchor, {x, y}, size, color, std::move(icon), caption)
        .gameObject()
        .AddComponent<HudInputRelay>();
}

// Puts what belongs to driving under one root, so that a single handle, gpControls, shows and
// hides the pads, the mirror, the reset and the stuck hint together. Positions count from the
// anchor corner: the steering pads from the bottom left, the pedals from the bottom right with
// negative x. The handbrake sits at -265, midway between gas at -150 and brake at -380, and at
// three quarters of the pad size, 142.5 units.
void BuildControls(GamePlayHud& hud, GameObject& canvas, DrivingControls& controls) {
    GameObject& root = UiKit::Fill(canvas, "gpControls").gameObject();
    const float s = 190.f;
    const Vector4 steer{0.22f, 0.42f, 0.78f, 0.9f};
    MakePad(root, controls, Pad::Left, "Left", {0.f, 0.f}, 150.f, 251.f, s, steer,
            SpriteFactory::Arrow(96, SpriteFactory::Direction::Left), nullptr);
    MakePad(root, controls, Pad::Right, "Right", {0.f, 0.f}, 380.f, 241.f, s, steer,
            SpriteFactory::Arrow(96, SpriteFactory::Direction::Right), nullptr);
    MakePad(root, controls, Pad::Gas, "Gas", {1.f, 0.f}, -150.f, 130.f, s, {0.2f, 0.72f, 0.3f, 0.9f},
            SpriteFactory::Arrow(96, SpriteFactory::Direction::Up), nullptr);
    MakePad(root, controls, Pad::Brake, "Brake", {1.f, 0.f}, -380.f, 130.f, s, {0.85f, 0.22f, 0.18f, 0.9f},
            SpriteFactory::Arrow(96, SpriteFactory::Direction::Down), nullptr);
    MakePad(root, controls, Pad::Handbrake, "Handbrake", {1.f, 0.f}, -265.f, 330.f, s * 0.75f,
            {0.95f, 0.62f, 0.1f, 0.9f}, nullptr, "HAND\nBRAKE");
    // The mirror and the reset sit with the controls: they belong to driving.
    hud.BackMirrorButton = UiKit::IconButton(root, "BackMirrorButton", {1.f, 1.f}, {-460.f, Top(-170.f)}, 110.f,
                                             SpriteFactory::Arrow(64, SpriteFactory::Direction::Down),
                                             {0.3f, 0.3f, 0.35f, 0.9f}, OnHud(&GamePlayHud::OnBackCameraPressed))
                               .gameObject();
    // The see-through twin has the same place, size and handler as the button above and differs in
    // arrow and opacity. It starts hidden, so one of the two is in view; switching the mirror
    // means swapping them, and moving one means moving both.
    hud.BackMirrorButtonTransparent =
        Hidden(UiKit::IconButton(root, "BackMirrorButtonTransparent", {1.f, 1.f}, {-460.f, Top(-170.f)}, 110.f,
                                 SpriteFactory::Arrow(64, SpriteFactory::Direction::Up), {0.3f, 0.3f, 0.35f, 0.45f},
                                 OnHud(&GamePlayHud::OnBackCameraPressed))
                   .gameObject());
    Button& reset = UiKit::TextButton(root, "ResetButton", {0.f, 1.f}, {300.f, Top(-170.f)}, {200.f, 90.f}, "RESET",
                                      {0.3f, 0.3f, 0.35f, 0.85f}, OnHud(&GamePlayHud::Reset), 36);
    // Beside the button, shown while the truck is stuck.
    auto& stuck = root.AddComponent<StuckHint>();
    // The component lives on the controls root and reaches the label through a handle. On the
    // label itself it would be switched off along with it and could not bring it back.
    stuck.controls = controls;
    stuck.resetButton = reset.GetComponent<RectTransform>();
    stuck.hint = Hidden(UiKit::Label(root, "StuckHint", {0.f, 1.f}, {0.5f, 0.5f}, {300.f, Top(-250.f)}, {320.f, 60.f},
                                     "Stuck? RESET", 40, TextAnchor::MiddleCenter, UiKit::kGold)
                            .gameObject());
    // The root starts switched off, so no pad can be pressed until the HUD turns the controls on.
    hud.gpControls = Hidden(root);
}

// These widgets hang on the canvas itself and not under gpControls, so they stay when the driving
// controls are hidden. spareTrucksText is set in the Deadly mode alone; in the others the field
// keeps its default, and code that uses it has to allow for that.
void BuildTopBar(GamePlayHud& hud, GameObject& canvas, int mode) {
    // With a banner drawn, Top(-170) stays 170 units below the upper edge; without one it becomes
    // -110, and the row moves up by 60.
    UiKit::IconButton(canvas, "PauseButton", {0.f, 1.f}, {90.f, Top(-170.f)}, 110.f,
                      SpriteFactory::MakeIcon(SpriteFactory::Icon::Pause, 64), {0.15f, 0.15f, 0.2f, 0.85f},
                      OnHud(&GamePlayHud::OnPausePressed));
    RectTransform& frame =
        UiKit::Widget(canvas, "HealthFrame", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, Top(-110.f)}, {620.f, 56.f});
    UiKit::Plate(frame, {0.f, 0.f, 0.f, 0.55f}, 14).raycastTarget = false;
    RectTransform& barRt =
        UiKit::Widget(frame.gameObject(), "HealthBar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 38.f});
    // A filled image can show a fraction of itself, so health drains the bar while its rectangle
    // stays 600 wide inside the 620 wide frame. It takes no raycasts, being there to look at and
    // not to press.
    Image& bar = UiKit::ImageOn(barRt, SpriteFactory::WhitePixel(), {0.25f, 0.85f, 0.3f, 1.f});
    bar.type = Image::Type::Filled;
    bar.raycastTarget = false;
    hud.HealthBar = bar;
    UiKit::Label(frame.gameObject(), "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 38.f}, "HEALTH", 28);
    Text& info = UiKit::Label(canvas, "RunInfo", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, Top(-172.f)}, {900.f, 50.f}, "", 34);
    // The whirlpool's spare trucks, in sight all run long.
    if (mode == GameMode::Deadly)
        hud.spareTrucksText =
            UiKit::Label(canvas, "SpareTrucks", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, Top(-222.f)}, {600.f, 46.f},
                         "2 SPARE TRUCKS LEFT", 32, TextAnchor::MiddleCenter, UiKit::kGold);
    // The label was created with empty text; RunInfo sits on the same object and is handed the
    // label to work on.
    info.gameObject().AddComponent<RunInfo>().label = info;
    // Placed at a fixed -270 and not through Top, so this flash keeps its height whether or not a
    // banner is drawn.
    hud.boostEffectImage = Hidden(UiKit::Label(canvas, "BoostEffect", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -270.f},
                                               {600.f, 70.f}, "BOOST!", 60, TextAnchor::MiddleCenter, UiKit::kOrange)
                                      .gameObject());
    // The amount here is plain text, not tied to the points awarded. Change the award and this
    // caption has to follow by hand.
    hud.extraPoints = Hidden(UiKit::Label(canvas, "ExtraPoints", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 220.f},
                                          {600.f, 80.f}, "HIT!  +50", 64, TextAnchor::MiddleCenter, UiKit::kGold)
                                 .gameObject());
    // The number is a child of the panel: the HUD writes through currentScoreText and shows or
    // hides through currentScorePanel, without either touching the other.
    RectTransform& score =
        UiKit::Widget(canvas, "CurrentScore", {0.f, 1.f}, {0.f, 1.f}, {170.f, Top(-120.f)}, {300.f, 60.f});
    hud.currentScoreText =
        UiKit::Label(score.gameObject(), "Value", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 60.f}, "0", 40);
    hud.currentScorePanel = Hidden(score.gameObject());
    hud.HighestScore = Hidden(
        UiKit::Label(canvas, "HighestScore", {0.f, 1.f}, {0.f, 1.f}, {170.f, Top(-180.f)}, {300.f, 50.f}, "BEST", 30)
            .gameObject());
}

// Prepares one image and the pictures it steps through: the ready picture first, then four steps
// whose index in readyRaceSprite matches the index of the beeps made in Build. Change the number
// of steps in both loops together.
void BuildCountdown(GamePlayHud& hud, GameObject& canvas) {
    RectTransform& rt = UiKit::Widget(canvas, "ReadyRace", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 80.f}, {300.f, 300.f});
    Image& image = UiKit::ImageOn(rt, SpriteCache::Get("countdown.ready", [] { return CountdownSprites::Ready(256); }));
    image.raycastTarget = false;
    hud.readyRaceImage = image;
    // Each step needs a cache key of its own, "countdown.0" to "countdown.3"; a shared key would
    // stand for one picture in all four places.
    for (int i = 0; i < 4; ++i)
        hud.readyRaceSprite.push_back(
            Sprite(SpriteCache::Get("countdown." + std::to_string(i), [i] { return CountdownSprites::Step(i, 256); })));
    // Switched off directly and not through Hidden, because the HUD field holds the Image and not
    // its object.
    rt.gameObject().SetActive(false);
}

// The keys, pads and buttons, in a compact plate at the foot of the screen between the pads.
void BuildControlsHint(GameObject& canvas) {
    // The width is chosen to fit the gap. On the 1920 wide canvas the plate covers 490 to 1430,
    // while a 190 wide pad centred at 380 ends at 475 and the brake, centred at 1540, begins at
    // 1445. That leaves 15 units on each side, so a wider plate or larger pads would collide.
    RectTransform& plate = UiKit::Widget(canvas, "ControlsHint", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 30.f}, {940.f, 190.f});
    UiKit::Plate(plate, {0.f, 0.f, 0.f, 0.6f}, 18).raycastTarget = false;
    UiKit::Label(plate.gameObject(), "Keys", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -15.f}, {940.f, 56.f},
                 "Arrows / WASD drive   Space handbrake   Esc pause", 38, TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::Label(plate.gameObject(), "Pads", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -75.f}, {940.f, 46.f},
                 "On screen: the pads steer, gas, brake and handbrake", 32);
    UiKit::Label(plate.gameObject(), "Gamepad", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -125.f}, {940.f, 46.f},
                 "Gamepad: stick or d-pad drives, A handbrake, B pause", 32);
    // The canvas group covers the plate and its three labels as one, so the hint can fade them
    // together instead of changing each colour.
    auto& hint = plate.gameObject().AddComponent<ControlsHint>();
    hint.group = plate.gameObject().AddComponent<CanvasGroup>();
}

void BuildObjective(GamePlayHud& hud, GameObject& canvas, int mode) {
    GameObject& plate = UiKit::Dialog(canvas, "Objectivedialog", {1000.f, 620.f});
    hud.objective_no = UiKit::Label(plate, "LevelNo", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {900.f, 90.f}, "LEVEL",
                                    72, TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::Label(plate, "Caption", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -120.f}, {900.f, 50.f}, "OBJECTIVE", 34,
                 TextAnchor::MiddleCenter, {0.7f, 0.75f, 0.85f, 1.f});
    hud.Objective = UiKit::Label(plate, "Objective", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -180.f}, {880.f, 170.f}, "", 44);
    // How a fight is won, which the objective texts leave unsaid.
    if (mode == GameMode::Derby || mode == GameMode::Deadly)
        UiKit::Label(plate, "HowToWin", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -345.f}, {880.f, 60.f},
                     "Ram them until their health bars are empty", 36, TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::TextButton(plate, "PlayButton", {0.5f, 0.f}, {0.f, 90.f}, {360.f, 110.f}, "PLAY", UiKit::kGreen,
                      OnHud(&GamePlayHud::CloseObjectiveDialog), 56);
    // The try-a-truck offer rides on the objective dialog.
    RectTransform& card =
        UiKit::Widget(plate, "TryFreeTruckCard", {0.f, 0.f}, {1.f, 0.f}, {-30.f, 0.f}, {330.f, 300.f});
    // The card hangs outside the dialog: anchored to the plate's left edge by its own right edge,
    // 30 units away. As a child of the plate it disappears with the dialog, while TryFreeTruckCard
    // lets it be hidden alone when there is no offer to make.
    UiKit::Plate(card, {0.12f, 0.16f, 0.24f, 0.95f});
    UiKit::Label(card.gameObject(), "Caption", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -20.f}, {300.f, 110.f},
                 "TRY A\nLOCKED TRUCK", 36, TextAnchor::MiddleCenter, UiKit::kGold);
    hud.TryFreeTruckButton =
        VideoButton(UiKit::TextButton(card.gameObject(), "TryButton", {0.5f, 0.f}, {0.f, 70.f}, {260.f, 90.f}, "WATCH",
                                      UiKit::kOrange, OnHud(&GamePlayHud::TryFreeTruck), 38),
                    "NO VIDEO");
    hud.TryFreeTruckCard = Hidden(card.gameObject());
    // The handle is to the backdrop, the plate's parent. Hiding just the plate would leave the run
    // dimmed behind nothing.
    hud.Objectivedialog = Hidden(Backdrop(plate));
}

// The pause dialog's page of controls, over its buttons until BACK.
Handle<GameObject> BuildControlsPage(GameObject& plate) {
    // The page fills the pause plate and has a fully opaque background, so what lies beneath does
    // not shine through the text.
    RectTransform& page = UiKit::Fill(plate, "ControlsPage");
    UiKit::Plate(page, {0.1f, 0.12f, 0.17f, 1.f});
    GameObject& p = page.gameObject();
    UiKit::Label(p, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {700.f, 90.f}, "CONTROLS", 64,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    const char* lines[] = {"Gas / reverse: Up, W  /  Down, S",
                           "Steer: Left, A  /  Right, D",
                           "Handbrake: Space",
                           "Pause: Esc",
                           "Touch: the pads on screen",
                           "Gamepad: stick or d-pad, A handbrake, B pause",
                           "Hold reverse to back out; RESET puts you back"};
    // Seven lines at steps of 60 run from -140 down to -500, which keeps them clear of the BACK
    // button at the foot of the page. Check that room before adding more.
    float y = -140.f;
    for (const char* line : lines) {
        UiKit::Label(p, "Line", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, y}, {720.f, 50.f}, line, 32);
        y -= 60.f;
    }
    // The callback outlives this function, so it keeps a handle and not the reference. The handle
    // is tested at each press, because the page may have been destroyed by then.
    Handle<GameObject> handle = p;
    UiKit::TextButton(
        p, "Back", {0.5f, 0.f}, {0.f, 70.f}, {300.f, 90.f}, "BACK", UiKit::kBlue,
        [handle] {
            if (GameObject* go = handle.get()) go->SetActive(false);
        },
        44);
    return Hidden(p);
}

// Four buttons, each 110 high, stand at steps of 140 from -230 to -650, leaving 30 between them.
// The name "Resume" is also a lookup key: Build searches for it to place the keyboard focus, so a
// rename must be made there too.
void BuildPause(GamePlayHud& hud, GameObject& canvas) {
    GameObject& plate = UiKit::Dialog(canvas, "PauseDialog", {760.f, 780.f}, BesideBigBanner());
    UiKit::Label(plate, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -40.f}, {700.f, 100.f}, "PAUSED", 80,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::TextButton(plate, "Resume", {0.5f, 1.f}, {0.f, -230.f}, {440.f, 110.f}, "RESUME", UiKit::kGreen,
                      OnHud(&GamePlayHud::OnResumePressed), 52);
    UiKit::TextButton(plate, "Restart", {0.5f, 1.f}, {0.f, -370.f}, {440.f, 110.f}, "RESTART", UiKit::kOrange,
                      OnHud(&GamePlayHud::OnRestartPressed), 52);
    UiKit::TextButton(plate, "Home", {0.5f, 1.f}, {0.f, -510.f}, {440.f, 110.f}, "MAIN MENU", UiKit::kBlue,
                      OnHud(&GamePlayHud::OnHomePressed), 52);
    // The page has to exist before the button that opens it, because the button's callback
    // captures the handle. The page stays a child of the plate and so closes with the pause
    // dialog.
    const Handle<GameObject> page = BuildControlsPage(plate);
    UiKit::TextButton(
        plate, "Controls", {0.5f, 1.f}, {0.f, -650.f}, {440.f, 110.f}, "CONTROLS", {0.35f, 0.38f, 0.45f, 1.f},
        [page] {
            if (GameObject* go = page.get()) go->SetActive(true);
        },
        52);
    hud.PauseDialog = Hidden(Backdrop(plate));
}

// One line of the result read-out: a caption on the left, the value on the right.
Text& ReadOutLine(GameObject& plate, const std::string& name, float y, const std::string& caption) {
    // Caption and value meet at the middle of the plate. The caption's right edge is 20 left of
    // the centre and the value's left edge 20 right of it, so texts of any length grow outwards
    // and the 40 unit gap stays. The value label is returned for the HUD to fill.
    UiKit::Label(plate, name + "Caption", {0.5f, 1.f}, {1.f, 0.5f}, {-20.f, y}, {420.f, 60.f}, caption, 40,
                 TextAnchor::MiddleRight, {0.75f, 0.8f, 0.9f, 1.f});
    return UiKit::Label(plate, name, {0.5f, 1.f}, {0.f, 0.5f}, {20.f, y}, {420.f, 60.f}, "0", 44,
                        TextAnchor::MiddleLeft);
}

// Builds the dialog for a won level. The read-out fields are shared between modes and their names
// do not always match what is shown: LevelEnemies carries the time in a race and the air time in
// free style, and totalHits carries the flips in free style. The caption chosen here and the value
// the HUD writes must agree for each mode.
void BuildResult(GamePlayHud& hud, GameObject& canvas, int mode) {
    GameObject& plate = UiKit::Dialog(canvas, "LevelComplete", {900.f, 860.f}, BesideBigBanner());
    UiKit::Label(plate, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {860.f, 100.f}, "LEVEL COMPLETE", 80,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    auto& stars = plate.AddComponent<ResultStars>();
    // Stars are stored from left to right at x -150, 0 and 150, the middle one 20 units lower than
    // its neighbours.
    for (int i = 0; i < 3; ++i) {
        RectTransform& rt =
            UiKit::Widget(plate, "Star" + std::to_string(i), {0.5f, 1.f}, {0.5f, 0.5f},
                          {(static_cast<float>(i) - 1.f) * 150.f, i == 1 ? -210.f : -190.f}, {130.f, 130.f});
        stars.stars.push_back(
            UiKit::ImageOn(rt, SpriteCache::Get("star", [] { return SpriteFactory::Star(128, true); })));
    }
    const bool race = mode == GameMode::DeathRace || mode == GameMode::StuntRace || mode == GameMode::MudRace;
    hud.LevelEnemies = ReadOutLine(plate, "LevelEnemies", -320.f,
                                   race                          ? "TIME"
                                   : mode == GameMode::FreeStyle ? "AIR TIME"
                                                                 : "OPPONENTS");
    // Two extra lines exist in free style alone, so TotalJumps and pointsCount are left unset in
    // the other modes. The points value is blanked because ReadOutLine starts it at "0".
    if (mode == GameMode::FreeStyle) {
        hud.TotalJumps = ReadOutLine(plate, "TotalJumps", -380.f, "LONG JUMPS");
        hud.pointsCount = ReadOutLine(plate, "pointsCount", -440.f, "POINTS");
        hud.pointsCount->text("");
    }
    // The extra lines push the rest down by two rows of 60: hits move from -380 to -500 and coins
    // from -440 to -560.
    hud.totalHits = ReadOutLine(plate, "totalHits", mode == GameMode::FreeStyle ? -500.f : -380.f,
                                mode == GameMode::FreeStyle ? "FLIPS" : "HITS");
    hud.totalCash = ReadOutLine(plate, "totalCash", mode == GameMode::FreeStyle ? -560.f : -440.f, "COINS");
    hud.totalCash->color(UiKit::kGold);
    UiKit::TextButton(plate, "Restart", {0.5f, 0.f}, {-290.f, 90.f}, {260.f, 110.f}, "RESTART", UiKit::kOrange,
                      OnHud(&GamePlayHud::OnRestartPressed), 44);
    UiKit::TextButton(plate, "Home", {0.5f, 0.f}, {0.f, 90.f}, {260.f, 110.f}, "MENU", UiKit::kBlue,
                      OnHud(&GamePlayHud::OnHomePressed), 44);
    hud.NextButton = UiKit::TextButton(plate, "Next", {0.5f, 0.f}, {290.f, 90.f}, {260.f, 110.f}, "NEXT", UiKit::kGreen,
                                       OnHud(&GamePlayHud::OnNextPressed), 44)
                         .gameObject();
    // The sum on the button is only a caption; nothing here passes it to WatchVideoPressed, so the
    // reward paid there and this text have to be kept equal.
    hud.WatchVideoButton = VideoButton(
        UiKit::TextButton(plate, "WatchVideo", {0.5f, 0.f}, {0.f, 230.f}, {560.f, 90.f}, "WATCH A VIDEO: +1000 COINS",
                          {0.55f, 0.25f, 0.75f, 1.f}, OnHud(&GamePlayHud::WatchVideoPressed), 36),
        "NO VIDEO RIGHT NOW");
    hud.LevelComplete = Hidden(Backdrop(plate));
}

// Builds the dialog for a lost level. The wreck message is the default reason, and failReasonText
// lets the HUD replace it when a run is lost some other way.
void BuildFail(GamePlayHud& hud, GameObject& canvas) {
    GameObject& plate = UiKit::Dialog(canvas, "LevelFail", {900.f, 640.f}, BesideBigBanner());
    UiKit::Label(plate, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -40.f}, {860.f, 100.f}, "LEVEL FAILED", 80,
                 TextAnchor::MiddleCenter, UiKit::kRed);
    hud.failReasonText = UiKit::Label(plate, "Hint", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -160.f}, {860.f, 60.f},
                                      "Your truck is wrecked. Try again!", 40);
    VideoButton(UiKit::TextButton(plate, "Revive", {0.5f, 1.f}, {0.f, -290.f}, {560.f, 100.f}, "WATCH A VIDEO: REVIVE",
                                  {0.55f, 0.25f, 0.75f, 1.f}, OnHud(&GamePlayHud::ReviveVideoPressed), 38),
                "NO VIDEO: NO REVIVE NOW");
    UiKit::TextButton(plate, "Restart", {0.5f, 0.f}, {-170.f, 90.f}, {300.f, 110.f}, "RESTART", UiKit::kOrange,
                      OnHud(&GamePlayHud::OnRestartPressed), 44);
    UiKit::TextButton(plate, "Home", {0.5f, 0.f}, {170.f, 90.f}, {300.f, 110.f}, "MENU", UiKit::kBlue,
                      OnHud(&GamePlayHud::OnHomePressed), 44);
    hud.LevelFail = Hidden(Backdrop(plate));
}

// The two prompts a won run may bring up on the right of the screen, under the banner's
// place: the level-up note and the rating question.
void BuildPrompts(GamePlayHud& hud, GameObject& canvas) {
    // The two prompts stack from the bottom edge: this one covers heights 40 to 170 and the rating
    // question 180 to 360, so both can be open at once without overlapping.
    RectTransform& up = UiKit::Widget(canvas, "LevelupDialog", {0.5f, 0.f}, {0.5f, 0.f}, {470.f, 40.f}, {760.f, 130.f});
    UiKit::Plate(up, {0.1f, 0.35f, 0.15f, 0.95f});
    UiKit::Label(up.gameObject(), "Caption", {0.f, 0.5f}, {0.f, 0.5f}, {30.f, 0.f}, {560.f, 110.f},
                 "LEVEL UP! A NEW LEVEL IS OPEN", 38, TextAnchor::MiddleLeft, UiKit::kGold);
    UiKit::IconButton(up.gameObject(), "Close", {1.f, 0.5f}, {-70.f, 0.f}, 90.f,
                      SpriteFactory::MakeIcon(SpriteFactory::Icon::Close, 64), UiKit::kRed,
                      OnHud(&GamePlayHud::CloseLevelUpDialog));
    hud.LevelupDialog = Hidden(up.gameObject());

    RectTransform& rate = UiKit::Widget(canvas, "rateUs", {0.5f, 0.f}, {0.5f, 0.f}, {470.f, 180.f}, {760.f, 180.f});
    UiKit::Plate(rate, {0.12f, 0.16f, 0.3f, 0.96f});
    UiKit::Label(rate.gameObject(), "Question", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -10.f}, {720.f, 60.f},
                 "Enjoying Kestrel Trucks? Rate us!", 40, TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::TextButton(rate.gameObject(), "Yes", {0.5f, 0.f}, {-170.f, 55.f}, {300.f, 90.f}, "RATE NOW", UiKit::kGreen,
                      OnHud(&GamePlayHud::RateUs), 38);
    UiKit::TextButton(rate.gameObject(), "Later", {0.5f, 0.f}, {170.f, 55.f}, {300.f, 90.f}, "LATER", UiKit::kBlue,
                      OnHud(&GamePlayHud::RateUsLater), 38);
    hud.rateUs = Hidden(rate.gameObject());
}

// The free-style panels: flip, air time (its second child marks the landing), long jump,
// destruction; each counts its points up when it opens.
void BuildStuntPanels(GamePlayHud& hud, GameObject& canvas) {
    // The three arrays are read with one index, and the same order becomes the order of
    // FreeStyleStats. A panel added or moved must change in each array, in the loop's count and in
    // the code that picks panels by index.
    const char* names[] = {"FlipPanel", "AirTimePanel", "LongJumpPanel", "DestructionPanel"};
    const char* captions[] = {"FLIP!", "AIR TIME", "LONG JUMP!", "DESTRUCTION"};
    const int awards[] = {500, 200, 300, 0};
    for (int i = 0; i < 4; ++i) {
        RectTransform& rt = UiKit::Widget(canvas, names[i], {0.f, 0.5f}, {0.f, 0.5f},
                                          {40.f, 160.f - static_cast<float>(i) * 120.f}, {460.f, 100.f});
        UiKit::Plate(rt, {0.f, 0.f, 0.f, 0.55f}, 18).raycastTarget = false;
        Text& caption = UiKit::Label(rt.gameObject(), "Caption", {0.f, 0.5f}, {0.f, 0.5f}, {20.f, 0.f}, {300.f, 90.f},
                                     captions[i], 38, TextAnchor::MiddleLeft, UiKit::kGold);
        // Creation order matters here: the caption is the first child, so the landing mark has to
        // be made next, before the points label, to be the second. It starts hidden.
        if (i == 1) {
            hud.AirTimeText = caption;
            // The air-time panel's second child marks the landing.
            UiKit::Label(rt.gameObject(), "Landed", {1.f, 0.5f}, {1.f, 0.5f}, {-16.f, 30.f}, {140.f, 40.f}, "LANDED",
                         26, TextAnchor::MiddleRight)
                .gameObject()
                .SetActive(false);
        }
        // In the air-time panel the points sit 14 units lower, leaving room for the landing mark
        // above them.
        Text& points = UiKit::Label(rt.gameObject(), "Points", {1.f, 0.5f}, {1.f, 0.5f}, {-16.f, i == 1 ? -14.f : 0.f},
                                    {150.f, 60.f}, "", 40, TextAnchor::MiddleRight);
        // The counter sits on the panel itself, so it wakes and sleeps with it, and it gets its
        // labels and total before the panel is hidden. Destruction starts from an award of 0 and
        // is the one panel whose counter is also handed to the HUD.
        auto& counter = rt.gameObject().AddComponent<StatsPointsAnimHandler>();
        counter.MyPoints = caption;
        counter.PointsText = points;
        counter.TotalPoints = awards[i];
        if (i == 3) hud.DestructionPoint = counter;
        hud.FreeStyleStats.push_back(Hidden(rt.gameObject()));
    }
    // Unlike the panels, this running total is left visible from the start.
    RectTransform& points =
        UiKit::Widget(canvas, "PointsPlate", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -180.f}, {480.f, 70.f});
    UiKit::Plate(points, {0.f, 0.f, 0.f, 0.55f}, 14).raycastTarget = false;
    hud.PointsText = UiKit::Label(points.gameObject(), "PointsText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                  {460.f, 64.f}, "0 / 0", 40);
}

// The place and the arrow to the course, under the clock.
void BuildRaceReadout(GameObject& canvas) {
    // The component goes on the canvas and holds the plate and arrow by handle, so hiding either
    // one does not stop the read-out.
    auto& readout = canvas.AddComponent<RaceReadout>();
    RectTransform& plate =
        UiKit::Widget(canvas, "RacePlace", {0.5f, 1.f}, {0.5f, 0.5f}, {-170.f, -255.f}, {220.f, 70.f});
    UiKit::Plate(plate, {0.f, 0.f, 0.f, 0.55f}, 14).raycastTarget = false;
    readout.plate = plate.gameObject();
    readout.place = UiKit::Label(plate.gameObject(), "Place", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {210.f, 64.f},
                                 "1st / 2", 44, TextAnchor::MiddleCenter, UiKit::kGold);
    RectTransform& arrow = UiKit::Widget(canvas, "CourseArrow", {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -255.f}, {90.f, 90.f});
    UiKit::ImageOn(arrow, SpriteFactory::Arrow(96, SpriteFactory::Direction::Up), {1.f, 0.85f, 0.2f, 0.9f})
        .raycastTarget = false;
    readout.arrow = arrow;
}

}  // namespace

// Creates the canvas and the controller, runs the builders, then sets up focus and sounds. The
// builders must come before the focus part, which reads the dialog handles they store. The object
// returned is the controller's and not the canvas: the scene takes GamePlayHud from it and sets
// the cameras and the night sky afterwards.
GameObject& GamePlayHudBuilder::Build(int mode, DrivingControls& controls) {
    GameObject& canvasObject = GameObject::Create("HUD");
    canvasObject.tag("Menu");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    // Positions and sizes throughout the builders are in units of this 1920 by 1080 layout, not in
    // screen pixels.
    canvas.referenceResolution = {1920.f, 1080.f};
    // The controller lives beside the canvas, not on it: the wave cut-scene hides the canvas.
    GameObject& hudObject = GameObject::Create("GamePlayHud");
    auto& hud = hudObject.AddComponent<GamePlayHud>();
    BuildControls(hud, canvasObject, controls);
    BuildTopBar(hud, canvasObject, mode);
    if (mode == GameMode::FreeStyle) BuildStuntPanels(hud, canvasObject);
    // The range test relies on the race modes having consecutive numbers from DeathRace to
    // MudRace. A mode numbered between them would get the read-out as well.
    if (mode >= GameMode::DeathRace && mode <= GameMode::MudRace) BuildRaceReadout(canvasObject);
    BuildCountdown(hud, canvasObject);
    BuildControlsHint(canvasObject);
    BuildObjective(hud, canvasObject, mode);
    BuildPause(hud, canvasObject);
    BuildResult(hud, canvasObject, mode);
    BuildFail(hud, canvasObject);
    BuildPrompts(hud, canvasObject);
    // Keys and gamepad press the dialogs' buttons too, topmost dialog first; each comes up
    // on the button that carries the run on.
    const auto scope = [](const Handle<GameObject>& dialog, const char* preferred) {
        // Finds the button by its path under the backdrop. A name that no longer matches gives a
        // null button and not an error, so the dialog would open without its preferred choice.
        Transform* button = dialog->transform().Find(std::string("Plate/") + preferred);
        return MenuNavigation::Scope{dialog, button ? &button->gameObject() : nullptr};
    };
    // The controls page lies over the pause dialog's buttons while it is open.
    Transform* page = hud.PauseDialog->transform().Find("Plate/ControlsPage");
    Transform* back = page ? page->Find("Back") : nullptr;
    // The order is the priority. The controls page comes first because the pause dialog beneath it
    // is still open at the same time; listed after it, the page would lose the keys to the buttons
    // it covers.
    MenuWidgets::FocusLayer(50).scopes = {
        MenuNavigation::Scope{page ? &page->gameObject() : nullptr, back ? &back->gameObject() : nullptr},
        scope(hud.LevelFail, "Restart"), scope(hud.LevelComplete, "Next"), scope(hud.PauseDialog, "Resume"),
        scope(hud.Objectivedialog, "PlayButton")};
    // The sounds hang under the controller and not the canvas, so hiding the canvas does not
    // switch them off. Beep i belongs to picture i of readyRaceSprite.
    for (int i = 0; i < 4; ++i) {
        GameObject& beep = hudObject.CreateChild("Countdown" + std::to_string(i));
        auto& source = beep.AddComponent<AudioSource>();
        // Each beep waits for its step of the countdown: woken all at once they would sound
        // together, a blast, as the screen is built.
        source.playOnAwake(false);
        source.clip(CountdownSprites::Beep(i));
        hud.countdown.push_back(source);
    }
    return hudObject;
}
