/*
 * Builds the menu's bonus interface in code: a daily panel with one tile per ladder entry, and an
 * hourly dialog with a row of cards to flip. Both builders read a shipped table, create the
 * widgets, and write handles to them into the components that drive them and into the menu. The
 * run-wide clocks are made only if no earlier menu made them. Button callbacks hold handles and
 * test them before use, so a press does nothing once its object is gone.
 */
#include "content/BonusBuilder.h"

#include <functional>
#include <string>

#include "audio/ClipLibrary.h"
#include "content/UiKit.h"
#include "data/TruckCatalogue.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteFactory.h"
#include "progress/TimeManagement.h"
#include "rewards/BundledWrites.h"
#include "rewards/CoinAnimationManager.h"
#include "rewards/DailyBonus.h"
#include "rewards/DailyBonusLadder.h"
#include "rewards/FlipCard.h"
#include "rewards/FlipCardTable.h"
#include "rewards/HourlyBonus.h"

using namespace engine;
using Kestrel::BonusType;
using Kestrel::DailyBonus;

namespace content {

namespace {

constexpr Vector4 kPanel{0.07f, 0.09f, 0.13f, 0.96f};

// A canvas of our own under `parent`, drawn above the menu.
GameObject& DialogCanvas(GameObject& parent, const char* name, int order) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>().sortingOrder = order;
    return go;
}

// The object to build a dialog into: the menu's slot, or (an older menu) one of our own.
GameObject& SlotOr(const Handle<GameObject>& slot, const char* name, bool active) {
    if (GameObject* go = slot.get()) return *go;
    Log::Warning(std::string("BonusBuilder: the menu gave no ") + name + "; building one");
    GameObject& go = GameObject::Create(name);
    go.SetActive(active);
    return go;
}

// The DailyBonus component sits on the holder and its dialogs on a child canvas, so hiding a
// dialog leaves the component's own object active. Nothing is created when the ladder fails to
// load.
void BuildDailyBonus(const BonusSlots& slots) {
    const auto ladder = Kestrel::DailyBonusLadder::LoadShipped(TruckCatalogue::Shipped().size());
    if (!ladder) return;  // logged: no ladder is safer than a wrong one
    GameObject& holder = SlotOr(slots.DailyReward, "DailyReward", true);
    GameObject& canvas = DialogCanvas(holder, "DailyBonusCanvas", 40);
    auto& bonus = holder.AddComponent<DailyBonus>();
    bonus.coinsReward = ladder->coinsReward;
    bonus.truckReward = ladder->truckReward;
    bonus.ownedTruckReward = ladder->ownedTruckReward;

    GameObject& plate = UiKit::Dialog(canvas, "DailyBonusPanel", {1660.f, 760.f}, kPanel);
    // Contents go on the plate, but its parent is what gets shown and hidden, so everything around
    // the plate goes with it.
    GameObject& panel = *plate.parent();
    bonus.dailyBonusUIObject = &panel;
    UiKit::Label(plate, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -24.f}, {1000.f, 100.f}, ladder->title, 76,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    const Handle<DailyBonus> self = bonus;
    bonus.crossButton = &UiKit::IconButton(plate, "Close", {1.f, 1.f}, {-60.f, -60.f}, 96.f,
                                           SpriteFactory::MakeIcon(SpriteFactory::Icon::Close, 64), UiKit::kRed,
                                           [self] {
                                               if (DailyBonus* b = self.get()) b->DailyBonusToggle(false);
                                           })
                             .gameObject();
    const int n = static_cast<int>(ladder->entries.size());
    // Tiles shrink once the row would pass 1560 units, gaps included. Seven entries give 1560 / 7
    // - 16, about 207 each; five would give 296 and are held at 210.
    const float tile = std::min(210.f, 1560.f / static_cast<float>(n) - 16.f);
    const auto& trucks = TruckCatalogue::Shipped();
    for (int i = 0; i < n; ++i) {
        const auto& e = ladder->entries[static_cast<std::size_t>(i)];
        // Centres the row on the plate: with seven tiles, about 223 apart, the first sits near
        // -669 and the fourth at 0.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * (tile + 16.f);
        RectTransform& rt =
            UiKit::Widget(plate, "Day" + std::to_string(i + 1), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 10.f}, {tile, 300.f});
        Image& face = UiKit::Plate(rt, Vector4(1.f), 22);
        face.color(e.color);
        auto& button = rt.gameObject().AddComponent<Button>();
        button.targetGraphic = &face;
        // The index is captured by value, so each tile reports its own. One entry is pushed to
        // dailyBonuses per pass, in the same order, which ties the tile marked DAY 1 to the first
        // entry pushed; keep the two in step.
        button.onClick.Subscribe([self, i] {
            if (DailyBonus* b = self.get()) b->GiveBonus(i);
        });
        UiKit::Label(rt.gameObject(), "Day", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -10.f}, {tile, 50.f},
                     "DAY " + std::to_string(i + 1), 36, TextAnchor::MiddleCenter);
        RectTransform& icon =
            UiKit::Widget(rt.gameObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 10.f}, {110.f, 110.f});
        UiKit::ImageOn(icon, e.type == BonusType::Coins ? SpriteFactory::Coin(128) : SpriteFactory::Star(128, true))
            .raycastTarget = false;
        // `integer` has two meanings: for coins it is the number shown, otherwise it is the
        // truck's index in the catalogue, whose name is shown. Names run longer than numbers,
        // hence the smaller font below.
        const std::string amount = e.type == BonusType::Coins ? std::to_string(e.integer) : trucks.At(e.integer).name;
        UiKit::Label(rt.gameObject(), "Amount", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 12.f}, {tile, 60.f}, amount,
                     e.type == BonusType::Coins ? 40 : 28, TextAnchor::MiddleCenter);
        DailyBonus::Bonus entry;
        entry.bonusType = e.type;
        entry.integer = e.integer;
        entry.coinValue = e.coinValue;
        entry.bonusButton = &button;
        bonus.dailyBonuses.push_back(entry);
    }
    UiKit::Label(plate, "DaysLabel", {0.5f, 0.f}, {1.f, 0.f}, {60.f, 60.f}, {460.f, 70.f}, "Days to come:", 40,
                 TextAnchor::MiddleRight, {0.85f, 0.88f, 0.95f, 1.f});
    bonus.remainingDaysText = {&UiKit::Label(plate, "DaysLeft", {0.5f, 0.f}, {0.f, 0.f}, {80.f, 60.f}, {200.f, 70.f},
                                             "", 52, TextAnchor::MiddleLeft, UiKit::kGold)};
    panel.SetActive(false);

    // The same colour as kPanel but fully opaque, because the panel with the tiles can still be
    // open behind this dialog.
    GameObject& rewardPlate = UiKit::Dialog(canvas, "RewardDialog", {1000.f, 560.f}, Vector4(0.07f, 0.09f, 0.13f, 1.f));
    GameObject& reward = *rewardPlate.parent();
    RectTransform& picture =
        UiKit::Widget(rewardPlate, "RewardImage", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -40.f}, {180.f, 180.f});
    bonus.RewardImage = &UiKit::Plate(picture, Vector4(1.f), 22);
    bonus.rewardText = &UiKit::Label(rewardPlate, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -40.f}, {920.f, 160.f}, "",
                                     44, TextAnchor::MiddleCenter);
    GameObject& truckNote =
        UiKit::Label(rewardPlate, "NewTruck", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -240.f}, {900.f, 60.f},
                     "Find it in the garage!", 38, TextAnchor::MiddleCenter, UiKit::kGold)
            .gameObject();
    truckNote.SetActive(false);
    bonus.unlockedDialog = {&truckNote};
    // OK closes the whole daily bonus, the tile panel included. It also hides the truck note
    // again, so the next reward starts without it.
    const Handle<GameObject> rewardHandle = reward, truckHandle = truckNote, panelHandle = panel;
    UiKit::TextButton(rewardPlate, "Ok", {0.5f, 0.f}, {0.f, 80.f}, {260.f, 100.f}, "OK", UiKit::kGreen,
                      [rewardHandle, truckHandle, panelHandle] {
                          if (rewardHandle) rewardHandle->SetActive(false);
                          if (truckHandle) truckHandle->SetActive(false);
                          if (panelHandle) panelHandle->SetActive(false);
                      });
    bonus.RewardDialog = &reward;
    reward.SetActive(false);
    if (MainMenuScript* menu = slots.menu.get()) {
        // Once the menu is gone nothing holds the bonus back; while it exists, the bonus may open
        // only on the title screen.
        bonus.mayOpen = [m = Handle<MainMenuScript>(*menu)] { return !m || m->OnTitleScreen(); };
        // The reward dialog goes to the front of the list and the panel to the end, so a walk from
        // the start meets the dialog lying on top first.
        menu->backClosable.insert(menu->backClosable.begin(), Handle<GameObject>(reward));
        menu->backClosable.push_back(Handle<GameObject>(panel));
    }
}

// The clock and the coin flight are set up before the card table is read. If the table fails to
// load, they are still in place and only the dialog goes unbuilt.
void BuildHourlyBonus(const BonusSlots& slots) {
    // The clock lives for the whole run; a menu built again finds it and only refreshes it.
    // (A new one wakes, and registers itself, once the scene is built.)
    Kestrel::HourlyBonus* existing = Kestrel::HourlyBonus::instance.get();
    if (existing) existing->GetTheTimeDifference();
    Kestrel::HourlyBonus& clock =
        existing ? *existing : GameObject::Create("HourlyBonus").AddComponent<Kestrel::HourlyBonus>();
    // Written for a reused clock as well, since the widgets it knew belonged to the menu built
    // before this one.
    clock.hourlyBonusTimer = slots.hourlyBonusTimer;
    clock.hourlyBonusImageComponent = slots.hourlyBonusImageComponent;
    clock.availableColor = UiKit::kGreen;
    clock.unavailableColor = {0.35f, 0.37f, 0.42f, 1.f};
    if (MainMenuScript* menu = slots.menu.get()) {
        clock.hourlyBonusAvailable = menu->hourlyBonusAvailable;
        clock.hourlyBonusUnAvailable = menu->hourlyBonusUnAvailable;
        // Looks the clock up at each call instead of capturing it, and answers 0 while none is
        // registered.
        menu->hourlyBonusRemainingTime = [] {
            const Kestrel::HourlyBonus* c = Kestrel::HourlyBonus::instance.get();
            return c ? c->RemainingTime() : 0.0;
        };
    }

    GameObject* menuCanvas = slots.menuCanvas.get();
    if (menuCanvas) {
        // The coins fly to the balance in the top right corner.
        RectTransform& target =
            UiKit::Widget(*menuCanvas, "CoinAnimation", {1.f, 1.f}, {0.5f, 0.5f}, {-260.f, -70.f}, {10.f, 10.f});
        auto& fly = target.gameObject().AddComponent<CoinAnimationManager>();
        fly._canvas = slots.menuRootCanvas;
        fly.markerTemplate = [](GameObject& marker) {
            marker.name("FlyingCoin");
            auto& rt = marker.AddComponent<RectTransform>();
            rt.sizeDelta({64.f, 64.f});
            UiKit::ImageOn(rt, SpriteFactory::Coin(64)).raycastTarget = false;
        };
    }

    const auto table = FlipCardTable::LoadShipped();
    if (!table) return;
    GameObject& dialog = SlotOr(slots.hourlyBonusDialog, "hourlyBonusDialog", false);
    // Fills the menu's field only when it is empty, so a dialog made here can still be reached
    // through the menu.
    if (MainMenuScript* menu = slots.menu.get(); menu && !menu->hourlyBonusDialog) menu->hourlyBonusDialog = &dialog;
    // The dialog is switched off while its parts are added, because the cards join it before their
    // fields are filled in. The state it came with is put back at the end, so an active slot ends
    // active and a hidden one hidden.
    const bool wasActive = dialog.activeSelf();
    dialog.SetActive(false);
    if (!dialog.GetComponent<RectTransform>()) {
        // Not on a canvas: the dialog gets one.
        dialog.AddComponent<RectTransform>();
        dialog.AddComponent<Canvas>().sortingOrder = 40;
    }
    GameObject& plate = UiKit::Dialog(dialog, "HourlyBonusPanel", {1300.f, 760.f}, kPanel);
    UiKit::Label(plate, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -24.f}, {1000.f, 100.f}, table->title, 76,
                 TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::Label(plate, "Hint", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 30.f}, {1000.f, 70.f}, table->hint, 42,
                 TextAnchor::MiddleCenter, {0.85f, 0.88f, 0.95f, 1.f});
    const Handle<GameObject> dialogHandle = dialog;
    UiKit::IconButton(plate, "Close", {1.f, 1.f}, {-60.f, -60.f}, 96.f,
                      SpriteFactory::MakeIcon(SpriteFactory::Icon::Close, 64), UiKit::kRed, [dialogHandle] {
                          if (dialogHandle) dialogHandle->SetActive(false);
                      });
    // Parallel lists: position k in each holds the picture, colour and coins of one table face.
    // The picture is the same for every face, so only colour and amount tell them apart. Add to
    // all three together.
    std::vector<Sprite> faces;
    std::vector<Vector4> colors;
    std::vector<int> amounts;
    const Sprite face(SpriteFactory::CardFace(220, 320));
    for (const auto& f : table->faces) {
        faces.push_back(face);
        colors.push_back(f.color);
        amounts.push_back(f.coins);
    }
    const Sprite back(SpriteFactory::CardBack(220, 320));
    // The number of cards comes from the list of delays, not from the number of faces.
    const int cards = static_cast<int>(table->delays.size());
    for (int i = 0; i < cards; ++i) {
        // The spacing is fixed, unlike that of the daily tiles: three cards sit at -300, 0 and
        // 300. Four take 1140 of the panel's 1300 units; five would need 1440 and run over its
        // edges.
        const float x = (static_cast<float>(i) - static_cast<float>(cards - 1) * 0.5f) * 300.f;
        RectTransform& rt =
            UiKit::Widget(plate, "Card" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.f}, {240.f, 350.f});
        Image& image = rt.gameObject().AddComponent<Image>();
        image.sprite(back);
        image.color(table->backColor);
        auto& card = rt.gameObject().AddComponent<FlipCard>();
        card.Delay = table->delays[static_cast<std::size_t>(i)];
        // Each card receives the full set of faces, not one outcome; of the table's values only
        // the delay differs from card to card.
        card.flippedSprite = faces;
        card.flippedColor = colors;
        card.rewardAmounts = amounts;
        card.shakeClip = ClipLibrary::Get(ClipLibrary::kCardShake);
        card.flipClip = ClipLibrary::Get(ClipLibrary::kCardFlip);
        card.rewardText = &UiKit::Label(rt.gameObject(), "Amount", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                        {230.f, 120.f}, "", 72, TextAnchor::MiddleCenter, {0.25f, 0.15f, 0.02f, 1.f});
        card.hourlyBonusDialog = dialog;
        card.CoinsText = slots.CoinsText;
    }
    dialog.SetActive(wasActive);
    if (MainMenuScript* menu = slots.menu.get()) menu->backClosable.push_back(dialogHandle);
}

}  // namespace

// Each builder deals with its own missing table, so a daily ladder that fails to load does not
// stop the hourly bonus from being built.
void BuildBonusDialogs(const BonusSlots& slots) {
    // The daily clock belongs to the whole run; the first menu makes it.
    if (!Kestrel::TimeManagement::instance)
        GameObject::Create("TimeManagement").AddComponent<Kestrel::TimeManagement>();
    BuildDailyBonus(slots);
    BuildHourlyBonus(slots);
}

}  // namespace content
