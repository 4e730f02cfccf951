/*
 * Assembles the garage from the slots the menu passes in: first the showroom out of simple meshes,
 * then the interface on the garage canvas. A CarSelectionScript on that canvas is the hub. It is
 * added before the widgets because the button handlers bind to it, and its fields are filled as
 * the widgets are made. Trucks, prices and stats are read from one catalogue in the same order.
 * Panels that open on demand are built whole and then switched off, and the browse view and the
 * scroller are wired last, to the finished parts.
 */
#include "content/GarageBuilder.h"

#include <array>
#include <functional>
#include <string>

#include "content/MeshObjects.h"
#include "content/ShowroomTruck.h"
#include "content/UiKit.h"
#include "data/TruckCatalogue.h"
#include "garage/CarSelectionScript.h"
#include "garage/ColorPicker.h"
#include "garage/ColorPickerShader.h"
#include "garage/GarageData.h"
#include "garage/GarageScroller.h"
#include "garage/VehicleSelectionView.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SimpleRotate.h"
#include "presentation/SpriteFactory.h"
#include "rewards/BundledWrites.h"
#include "services/GoogleAdMobController.h"
#include "services/RewardedVideoButton.h"

using namespace engine;

namespace content {

namespace {

using Handler = void (CarSelectionScript::*)();

// The showroom set and the room are both moved to this one point, so local positions under either
// parent agree: the turntable at x 0 stands midway between the side walls at -16 and 16.
constexpr Vector3 kShowroomOrigin{400.f, 0.f, 0.f};
// The top row sits below the standard banner where one is drawn.
float Top() { return GoogleAdMobController::PlacementsDrawn() ? -100.f : -40.f; }

// Wraps a method of the script as a button callback. The callback keeps a handle instead of the
// reference and resolves it at each click, so a click that comes after the script is gone does
// nothing; a captured reference would dangle.
std::function<void()> Call(CarSelectionScript& script, Handler handler) {
    return [self = Handle<CarSelectionScript>(script), handler] {
        if (CarSelectionScript* s = self.get()) (s->*handler)();
    };
}

std::shared_ptr<Material> Lit(const Vector4& color) { return MeshObjects::Lit(color); }

// Takes both pointers by value, so a caller that passes a named material keeps its own reference
// and can give it to the next object, as the three walls do.
GameObject& MeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                       const Vector3& position, Transform& parent) {
    return MeshObjects::Make(name, std::move(mesh), std::move(material), position, &parent);
}

// Draws one full period of a checkerboard, two tiles of 32 pixels each way, so the picture can
// repeat without a break. Pixel (40, 10) is off the seams and lies in tile (1, 0); the sum 1 is
// odd, so its shade is 0.25, with 0.27 in blue.
std::shared_ptr<Texture> FloorTiles() {
    auto tex = std::make_shared<Texture>(64, 64, "garage-floor");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // True only at pixels 0 and 32, the low edge of each tile. The next tile supplies the
            // seam on the other side, so seams stay one pixel wide across the repeat too.
            const bool seam = x % 32 < 1 || y % 32 < 1;
            const float shade = (x / 32 + y / 32) % 2 ? 0.25f : 0.22f;
            tex->SetPixel(x, y, seam ? Vector4(0.12f, 0.12f, 0.13f, 1.f) : Vector4(shade, shade, shade + 0.02f, 1.f));
        }
    tex->repeat = true;
    // Comes after the last SetPixel, so the mark covers the finished picture.
    tex->MarkChanged();
    return tex;
}

// The room round the turntable: floor, three walls, strip lights and the lamps.
void BuildRoom(GameObject& room) {
    Transform& t = room.transform();
    auto floor = Lit(Vector4(1.f));
    floor->mainTexture(FloorTiles());
    MeshObject("Floor", MeshFactory::PlaneGrid(40.f, 40.f, 10, 10), floor, {0.f, 0.f, 0.f}, t)
        .GetComponent<MeshRenderer>()
        ->shadowCasting(false);
    auto wall = Lit({0.32f, 0.34f, 0.38f, 1.f});
    auto stripe = Lit({0.95f, 0.62f, 0.1f, 1.f});
    MeshObject("BackWall", MeshFactory::Box({40.f, 12.f, 0.5f}), wall, {0.f, 6.f, -14.f}, t);
    MeshObject("LeftWall", MeshFactory::Box({0.5f, 12.f, 40.f}), wall, {-16.f, 6.f, 0.f}, t);
    MeshObject("RightWall", MeshFactory::Box({0.5f, 12.f, 40.f}), wall, {16.f, 6.f, 0.f}, t);
    // The stripes lie flush on the walls. The back wall's inner face is at -14 + 0.25 = -13.75,
    // and a stripe 0.1 thick centred at -13.7 reaches from there to -13.65. The side stripes
    // follow the same sum from 16, so moving or thickening a wall means moving its stripe.
    MeshObject("BackStripe", MeshFactory::Box({40.f, 0.4f, 0.1f}), stripe, {0.f, 1.2f, -13.7f}, t);
    MeshObject("LeftStripe", MeshFactory::Box({0.1f, 0.4f, 40.f}), stripe, {-15.7f, 1.2f, 0.f}, t);
    MeshObject("RightStripe", MeshFactory::Box({0.1f, 0.4f, 40.f}), stripe, {15.7f, 1.2f, 0.f}, t);
    // These boxes are only shapes. The light comes from the Light objects made below, whose lamps
    // have positions of their own.
    auto lamp = Lit({1.f, 0.97f, 0.9f, 1.f});
    for (float x : {-6.f, 0.f, 6.f}) MeshObject("Lamp", MeshFactory::Box({3.f, 0.15f, 0.6f}), lamp, {x, 9.f, -2.f}, t);
    // The showroom's lights: a key light from the front and warm lamps over the turntable.
    GameObject& key = GameObject::Create("GarageKeyLight", &t);
    key.transform().localEulerAngles({42.f, 160.f, 0.f});
    auto& sun = key.AddComponent<Light>(LightType::Directional);
    sun.intensity(0.95f);
    sun.color({1.f, 0.96f, 0.9f, 1.f});
    sun.shadows(LightShadows::Hard);
    sun.shadowStrength(0.6f);
    for (const Vector3& p : {Vector3(-5.f, 7.f, 4.f), Vector3(5.f, 7.f, 4.f)}) {
        GameObject& go = GameObject::Create("Lamp", &t);
        go.transform().localPosition(p);
        auto& l = go.AddComponent<Light>(LightType::Point);
        l.color({1.f, 0.85f, 0.65f, 1.f});
        l.intensity(1.2f);
        l.range(16.f);
    }
}

// The two widgets of a stat row that the script needs later. The pointers do not own anything; the
// widgets belong to the panel.
struct Bar {
    Image* fill;
    Text* number;
};

// Lays out one row from y, the offset of its top edge below the panel's top. For y = -22 the bar
// runs from -66 to -88 and the number box from -56 to -96, so their middles, -77 and -76, line up.
// The bar ends at x 354 and the number starts at 364.
Bar StatRow(GameObject& panel, const std::string& label, float y) {
    UiKit::Label(panel, label + "Label", {0.f, 1.f}, {0.f, 1.f}, {24.f, y}, {300.f, 40.f}, label, 28,
                 TextAnchor::MiddleLeft, {0.85f, 0.88f, 0.95f, 1.f});
    RectTransform& back = UiKit::Widget(panel, label + "Bar", {0.f, 1.f}, {0.f, 1.f}, {24.f, y - 44.f}, {330.f, 22.f});
    UiKit::Plate(back, {0.15f, 0.16f, 0.2f, 1.f}, 10);
    RectTransform& fillRt = UiKit::Fill(back.gameObject(), "Fill");
    Image& fill = UiKit::ImageOn(fillRt, SpriteFactory::WhitePixel(), UiKit::kOrange);
    // Filled mode draws only a horizontal share of the image, so a stat can change the bar without
    // resizing its rect.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    Text& number = UiKit::Label(panel, label + "Value", {0.f, 1.f}, {0.f, 1.f}, {364.f, y - 34.f}, {130.f, 40.f}, "0",
                                32, TextAnchor::MiddleLeft);
    return {&fill, &number};
}

// Returns a copy, so the words outlive the loaded data. The fallback list is filled by position
// and must follow the member order of GarageData::Texts: swapping two words still compiles but
// puts them on the wrong widgets.
GarageData::Texts Texts() {
    if (auto data = GarageData::LoadShipped()) return data->texts;
    // The file is refused (logged): plain words keep the garage usable.
    return {"GARAGE",
            "GO",
            "BUY",
            "TRY",
            "+500",
            "PAINT",
            "DONE",
            "BACK",
            "HOME",
            "LOCKED",
            "Not enough coins!",
            "Unlocked!",
            "ACCELERATION",
            "HEALTH",
            "TOP SPEED"};
}

}  // namespace

// Only the set and the canvas are required, and both are checked before anything is created. The
// room, the garage camera and the browse object may be empty, and then just their part is left
// out. A second call on the same slots would add every widget and component again.
void BuildGarage(const GarageSlots& slots) {
    GameObject* stuff = slots.CarSelectionStuff.get();
    GameObject* canvasObject = slots.carSelectionCanvas.get();
    if (!stuff || !canvasObject) {
        Log::Error("GarageBuilder: the menu gave no garage parents; no garage");
        return;
    }
    const TruckCatalogue& catalogue = TruckCatalogue::Shipped();
    const GarageData::Texts text = Texts();

    // ---- the showroom ----
    // Away from the menu's backdrop, which stays up behind the garage.
    stuff->transform().position(kShowroomOrigin);
    // BuildRoom also makes the lights, so an empty room slot leaves the showroom without them as
    // well as without walls.
    if (GameObject* room = slots.Garage.get()) {
        room->transform().position(kShowroomOrigin);
        BuildRoom(*room);
    }
    Transform& set = stuff->transform();
    auto plinth = Lit({0.16f, 0.17f, 0.2f, 1.f});
    // The parts are stacked by their heights: the base fills 0 to 0.2 and the turntable 0.2 to
    // 0.32. The truck container sits 0.06 above the turntable's centre at 0.26, which is its top
    // face at 0.32. A change to one height has to be carried through the others.
    MeshObject("TurntableBase", MeshFactory::Cylinder(4.6f, 0.2f, 48), plinth, {0.f, 0.1f, 0.f}, set);
    GameObject& turntable = MeshObject("Turntable", MeshFactory::Cylinder(4.3f, 0.12f, 48),
                                       Lit({0.45f, 0.47f, 0.52f, 1.f}), {0.f, 0.26f, 0.f}, set);
    turntable.AddComponent<SimpleRotate>();
    MeshObject("TurntableRing", MeshFactory::Torus(4.3f, 0.08f, 48, 8), Lit(UiKit::kOrange), {0.f, 0.3f, 0.f}, set);
    // Child of the turntable, so the trucks turn with it; the base and the ring hang on the set
    // and stand still.
    GameObject& container = GameObject::Create("CarContainer", &turntable.transform());
    container.transform().localPosition({0.f, 0.06f, 0.f});
    for (const TruckEntry& entry : catalogue.trucks) ShowroomTruck::Build(entry, &container.transform());

    GameObject& pivot = GameObject::Create("CameraPivot", &set);
    pivot.transform().localPosition({0.f, 0.f, 0.f});
    // The turn swings the camera round the turntable: its 10.5 units of distance become about 6 to
    // the side and 8.6 to the front, which keeps it inside the side walls.
    pivot.transform().localEulerAngles({0.f, 35.f, 0.f});
    if (Camera* camera = slots.garageCamera.get()) {
        camera->transform().SetParent(&pivot.transform(), false);
        camera->transform().localPosition({0.f, 3.6f, 10.5f});
        // Has to follow the parenting and the placing, since the direction is worked out from
        // where the camera then stands. The target is a world position, so it includes the
        // showroom's offset.
        camera->transform().LookAt(pivot.transform().position() + Vector3(0.f, 1.7f, 0.f));
        camera->fieldOfView(60.f);
        camera->clearFlags(CameraClearFlags::SolidColor);
        camera->backgroundColor({0.08f, 0.09f, 0.11f, 1.f});
    }

    // ---- the interface ----
    GameObject& controls = UiKit::Fill(*canvasObject, "Controls").gameObject();
    // The group covers what hangs under Controls. The coin dialog, the confetti and the loading
    // screen are put on the canvas itself and so stay outside it.
    auto& fade = controls.AddComponent<CanvasGroup>();
    auto& garage = canvasObject->AddComponent<CarSelectionScript>();
    garage.CarContainer = &container;
    garage.CarSelectionStuff = stuff;
    garage.CarSelectionCanvas = canvasObject;
    garage.mainMenuCamera = slots.menuCamera;
    garage.CarSelectionCamera = slots.garageCamera;
    garage.menuCanvas = slots.menuRootCanvas;
    // The three lists grow together, so index i means the same catalogue entry in each, in the
    // order in which the showroom trucks were built. Skipping or sorting entries in one loop only
    // would pair a truck with another one's price.
    for (const TruckEntry& entry : catalogue.trucks) {
        garage.VehiclePrices.push_back(entry.price);
        garage.vehicleStat.push_back({entry.acceleration, entry.healthStat, entry.topSpeed});
        garage.truckNames.push_back(entry.name);
    }

    GameObject& selection = UiKit::Fill(controls, "vehicleSelection").gameObject();
    garage.vehicleSelection = &selection;
    // Offsets count down from the top edge. Without the banner Top() is -40, so the name starts at
    // 0 and the title at -82; with it both move 60 lower, to -60 and -142.
    garage.truckName = &UiKit::Label(selection, "TruckName", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, Top() + 40.f},
                                     {900.f, 90.f}, "", 72, TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::Label(selection, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, Top() - 42.f}, {600.f, 40.f}, text.title, 30,
                 TextAnchor::MiddleCenter, {0.8f, 0.82f, 0.9f, 1.f});
    UiKit::TextButton(selection, "Back", {0.f, 1.f}, {140.f, Top() - 40.f}, {220.f, 90.f}, text.back, UiKit::kBlue,
                      Call(garage, &CarSelectionScript::BackButton), 36);
    UiKit::TextButton(selection, "Home", {0.f, 1.f}, {380.f, Top() - 40.f}, {220.f, 90.f}, text.home, UiKit::kBlue,
                      Call(garage, &CarSelectionScript::Home), 36);

    RectTransform& coins =
        UiKit::Widget(selection, "EarnedCoins", {1.f, 1.f}, {1.f, 1.f}, {-30.f, Top()}, {330.f, 90.f});
    UiKit::Plate(coins, {0.06f, 0.07f, 0.1f, 0.85f}, 30);
    UiKit::ImageOn(UiKit::Widget(coins.gameObject(), "Coin", {0.f, 0.5f}, {0.f, 0.5f}, {14.f, 0.f}, {62.f, 62.f}),
                   SpriteFactory::Coin(64))
        .raycastTarget = false;
    UiKit::Label(coins.gameObject(), "Balance", {1.f, 0.5f}, {1.f, 0.5f}, {-20.f, 0.f}, {230.f, 80.f}, "0", 46,
                 TextAnchor::MiddleRight, UiKit::kGold);
    // The script is handed the plate and not the Balance label, so through this field the number
    // is reachable only as a child of the plate. Prices is set up the same way.
    garage.EarnedCoins = &coins.gameObject();
    // The texts for a missing video, like the loading caption, are literals here and not part of
    // GarageData, so editing the shipped words does not change them.
    UiKit::TextButton(selection, "EarnCoins", {1.f, 1.f}, {-195.f, Top() - 145.f}, {330.f, 80.f}, text.earnCoins,
                      UiKit::kGreen, Call(garage, &CarSelectionScript::ShowRewardedVideoToEarnCoins), 34)
        .gameObject()
        .AddComponent<RewardedVideoButton>()
        .unavailableText = "NO VIDEO YET";

    RectTransform& stats = UiKit::Widget(selection, "Stats", {0.f, 0.5f}, {0.f, 0.5f}, {30.f, 40.f}, {500.f, 330.f});
    UiKit::Plate(stats, {0.06f, 0.07f, 0.1f, 0.82f}, 26);
    // Rows are 100 apart. The last one's number box ends at -222 - 34 - 40 = -296, still inside
    // the panel's height of 330; a fourth row would need a taller panel.
    const Bar acc = StatRow(stats.gameObject(), text.acceleration, -22.f);
    const Bar health = StatRow(stats.gameObject(), text.health, -122.f);
    const Bar speed = StatRow(stats.gameObject(), text.topSpeed, -222.f);
    garage.acclFiller = acc.fill;
    garage.accText = acc.number;
    garage.Healthfiller = health.fill;
    garage.healthText = health.number;
    garage.speedFiller = speed.fill;
    garage.speedText = speed.number;

    garage.left_button = &UiKit::IconButton(selection, "Left", {0.5f, 0.5f}, {-400.f, 20.f}, 130.f,
                                            SpriteFactory::Arrow(96, SpriteFactory::Direction::Left), UiKit::kOrange,
                                            Call(garage, &CarSelectionScript::moveLeft))
                              .gameObject();
    garage.rightbutton = &UiKit::IconButton(selection, "Right", {0.5f, 0.5f}, {400.f, 20.f}, 130.f,
                                            SpriteFactory::Arrow(96, SpriteFactory::Direction::Right), UiKit::kOrange,
                                            Call(garage, &CarSelectionScript::moveRight))
                              .gameObject();

    // Locked: the lock panel with the price, buy and try.
    RectTransform& lockPanel =
        UiKit::Widget(selection, "unlockdialog", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 24.f}, {900.f, 170.f});
    // Background only: the padlock, the price and both buttons are siblings under selection, so
    // hiding this panel does not hide them, and each has its own field in the script. The plate
    // spans 24 to 194 above the bottom edge, which puts its middle at 109, the height used for the
    // price and the buttons.
    UiKit::Plate(lockPanel, {0.06f, 0.07f, 0.1f, 0.85f}, 30);
    garage.unlockdialog = &lockPanel.gameObject();
    RectTransform& lockIcon =
        UiKit::Widget(selection, "lockObject", {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 250.f}, {110.f, 110.f});
    UiKit::ImageOn(lockIcon, SpriteFactory::Padlock(128)).raycastTarget = false;
    garage.lockObject = &lockIcon.gameObject();
    RectTransform& price =
        UiKit::Widget(selection, "Prices", {0.5f, 0.f}, {0.5f, 0.5f}, {-270.f, 109.f}, {300.f, 90.f});
    UiKit::ImageOn(UiKit::Widget(price.gameObject(), "Coin", {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {64.f, 64.f}),
                   SpriteFactory::Coin(64))
        .raycastTarget = false;
    UiKit::Label(price.gameObject(), "Price", {0.f, 0.5f}, {0.f, 0.5f}, {76.f, 0.f}, {220.f, 80.f}, "0", 52,
                 TextAnchor::MiddleLeft, UiKit::kGold);
    garage.Prices = &price.gameObject();
    garage.UnlockThisCarButton =
        &UiKit::TextButton(selection, "Buy", {0.5f, 0.f}, {60.f, 109.f}, {260.f, 110.f}, text.buy, UiKit::kGreen,
                           Call(garage, &CarSelectionScript::UnlockThisTruck), 48)
             .gameObject();
    garage.tryThisTruckButton =
        &UiKit::TextButton(selection, "Try", {0.5f, 0.f}, {325.f, 109.f}, {240.f, 110.f}, text.tryTruck, UiKit::kBlue,
                           Call(garage, &CarSelectionScript::TryFreeTruck), 38)
             .gameObject();
    garage.tryThisTruckButton->AddComponent<RewardedVideoButton>().unavailableText = "NO VIDEO";
    // Unlocked: start and paint.
    garage.goButton = &UiKit::TextButton(selection, "Go", {1.f, 0.f}, {-200.f, 100.f}, {320.f, 140.f}, text.go,
                                         UiKit::kOrange, Call(garage, &CarSelectionScript::NowLoadLevel), 72)
                           .gameObject();
    // Lies in the area of the lock plate, so the locked and unlocked sets have to be shown in
    // turn. The builder leaves both switched on; choosing between them is up to the script.
    garage.CustomizeButton =
        &UiKit::TextButton(selection, "Customize", {0.5f, 0.f}, {0.f, 90.f}, {300.f, 110.f}, text.paint,
                           {0.55f, 0.3f, 0.75f, 1.f}, Call(garage, &CarSelectionScript::Customize), 46)
             .gameObject();

    // The paint panel.
    RectTransform& paint =
        UiKit::Widget(controls, "colorPicker", {1.f, 0.5f}, {1.f, 0.5f}, {-30.f, 0.f}, {520.f, 640.f});
    // The panel is a sibling of vehicleSelection under Controls, not a child, so either can be
    // hidden while the other stays up.
    UiKit::Plate(paint, {0.06f, 0.07f, 0.1f, 0.86f}, 30);
    UiKit::Label(paint.gameObject(), "Caption", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -16.f}, {480.f, 56.f}, text.paint, 40,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    RectTransform& pickerRt =
        UiKit::Widget(paint.gameObject(), "ColorPicker", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 10.f}, {440.f, 440.f});
    // The white pixel only gives the shader a rectangle to draw in; the picker's picture comes
    // from the material.
    UiKit::ImageOn(pickerRt, SpriteFactory::WhitePixel())
        .material(ColorPickerShader::CreateMaterial(ColorPickerShader::kDefaultHueCircleInner, 0.28f));
    garage.picker = &pickerRt.gameObject().AddComponent<ColorPicker>();
    UiKit::TextButton(paint.gameObject(), "Done", {0.5f, 0.f}, {0.f, 70.f}, {260.f, 96.f}, text.done, UiKit::kGreen,
                      Call(garage, &CarSelectionScript::DoneCustomize), 42);
    garage.colorPicker = &paint.gameObject();
    paint.gameObject().SetActive(false);

    // Messages over everything.
    GameObject& broke = UiKit::Dialog(*canvasObject, "enough_coinsDialog", {900.f, 260.f});
    UiKit::Label(broke, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {840.f, 220.f}, text.notEnoughCoins, 44,
                 TextAnchor::MiddleCenter, UiKit::kGold)
        .horizontalOverflow = Text::HorizontalOverflow::Wrap;
    // Dialog returns the inner object that takes the content. The field and the switch use its
    // parent, so that the whole dialog is shown or hidden and not just the text box.
    garage.enough_coinsDialog = broke.parent();
    broke.parent()->SetActive(false);
    GameObject& poppers = UiKit::Fill(*canvasObject, "partyPoppers").gameObject();
    const std::array<Vector4, 5> confetti = {UiKit::kGold, UiKit::kRed, UiKit::kGreen, UiKit::kBlue, UiKit::kOrange};
    // Scatters the pieces by remainders instead of random numbers, so the layout is the same on
    // every run. For i = 7, 2317 % 1800 = 517 gives x -383, 4039 % 960 = 199 gives y -281, the
    // width is 26, the angle 149 and the colour green. Positions stay within -900 to 899 and -480
    // to 479.
    for (int i = 0; i < 60; ++i) {
        const float x = -900.f + static_cast<float>((i * 331) % 1800);
        const float y = -480.f + static_cast<float>((i * 577) % 960);
        RectTransform& bit = UiKit::Widget(poppers, "Confetti", {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y},
                                           {18.f + static_cast<float>(i % 3) * 8.f, 30.f});
        bit.transform().localEulerAngles({0.f, 0.f, static_cast<float>(i * 47 % 180)});
        UiKit::ImageOn(bit, SpriteFactory::WhitePixel(), confetti[static_cast<std::size_t>(i) % confetti.size()])
            .raycastTarget = false;
    }
    UiKit::Label(poppers, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 300.f}, {1200.f, 120.f}, text.bought, 80,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    garage.partyPoppers = &poppers;
    poppers.SetActive(false);
    // The last object put on the canvas, after Controls, the dialog and the confetti, so that it
    // can cover them all; keep later additions before it.
    RectTransform& loading = UiKit::Fill(*canvasObject, "loadingScreenObject");
    UiKit::ImageOn(loading, SpriteFactory::WhitePixel(), {0.02f, 0.02f, 0.03f, 0.96f});
    UiKit::Label(loading.gameObject(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 120.f}, "LOADING...", 72,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    garage.loadingScreenObject = &loading.gameObject();
    loading.gameObject().SetActive(false);

    // The title screen's entrance shares this script, set and canvas instead of getting a second
    // garage. Without the slot only that entrance is missing.
    if (GameObject* browse = slots.VehicleSelection.get()) {
        auto& view = browse->AddComponent<VehicleSelectionView>();
        view.garage = garage;
        view.CarSelectionStuff = stuff;
        view.carSelectionCanvas = canvasObject;
        view.Garage = slots.Garage;
    }

    auto& scroller = canvasObject->AddComponent<GarageScroller>();
    // Passed on even when the slot is empty; the check further up guards only the placing of the
    // camera.
    scroller.targetCamera = slots.garageCamera;
    scroller.canvasGroup = &fade;
}

}  // namespace content
