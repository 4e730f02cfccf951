/*
 * Assembles the whole main menu in one pass: services, menu script, cameras and backdrop first,
 * then the canvases, dialogs, garage, bonus dialogs, level grids and key focus. MainMenuScript is
 * the meeting point: builders fill its fields, and later steps read them back into GarageSlots,
 * BonusSlots and the focus scopes. The order of the calls therefore matters, since a field read
 * too early would still be unset. MenuBuilt carries the few objects that only the later steps here
 * need, such as the play button and the unlock dialog.
 */
#include "content/MainMenuScene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "audio/SoundManager_Script.h"
#include "content/BonusBuilder.h"
#include "content/CoinStoreBuilder.h"
#include "content/GarageBuilder.h"
#include "content/LevelSelectionBuilder.h"
#include "content/LongLivedServices.h"
#include "content/MenuBackdropBuilder.h"
#include "content/MenuDialogsBuilder.h"
#include "content/MenuPanelKit.h"
#include "content/MenuWidgets.h"
#include "content/ModeSelectionBuilder.h"
#include "content/SettingsBuilder.h"
#include "content/TitlePanelBuilder.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuData.h"
#include "menu/MenuNavigation.h"
#include "menu/levelContainer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/TimeManagement.h"
#include "rewards/DailyNotification.h"

using namespace engine;
using W = MenuWidgets;

namespace {

// Whatever lives for the whole run: made on the first visit only. Returns the sound
// player, new or kept from an earlier screen.
SoundManager_Script& BuildLongLivedServices() {
    if (!Kestrel::TimeManagement::instance)
        GameObject::Create("TimeManagement").AddComponent<Kestrel::TimeManagement>();
    return LongLivedServices::Ensure(LongLivedServices::Clips::Background);
}

// The shown grid's current level: where the keys start in the level selection.
std::function<GameObject*(GameObject&)> CurrentLevelButton(MainMenuScript& menu, GameObject& levels) {
    // The function is called long after Build has returned, so it holds handles and checks them on
    // each call. It gives null for any scope other than the level selection.
    return [h = Handle<MainMenuScript>(menu), levels = Handle<GameObject>(levels)](GameObject& scope) -> GameObject* {
        if (&scope != levels.get()) return nullptr;
        const int mode = Constant::modeID;
        // The mode is checked against the list as well as for validity, because it is used as an
        // index on the next line.
        if (!h || !Constant::IsValidMode(mode) || static_cast<std::size_t>(mode) >= h->episodes.size()) return nullptr;
        GameObject* episode = h->episodes[static_cast<std::size_t>(mode)].get();
        auto* grid = episode ? episode->GetComponentInChildren<levelContainer>(true) : nullptr;
        // The empty grid must be ruled out before the clamp: std::clamp with an upper bound of 0
        // below the lower bound of 1 is undefined.
        if (!grid || grid->transform().childCount() == 0) return nullptr;
        // Levels count from 1 and children from 0. With ten cards, a current level of 12 is
        // clamped to 10 and gives child 9, while 0 is raised to 1 and gives child 0.
        const int level = std::clamp(Constant::CurrentLevelOf(mode), 1, grid->transform().childCount());
        return &grid->transform().GetChild(level - 1)->gameObject();
    };
}

}  // namespace

void MainMenuScene::Build(Scene&) {
    // The data and the MenuBuilt record are locals of this call, so anything that runs later must
    // keep copies and not references to them.
    const MenuData data = MenuData::Load(MenuData::DefaultPath());
    content::MenuBuilt built;
    // The sound player has to exist before the menu script is filled in, because MenuMusic points
    // at one of its child channels.
    SoundManager_Script& sound = BuildLongLivedServices();

    GameObject& root = GameObject::Create("MainMenu");
    auto& menu = root.AddComponent<MainMenuScript>();
    menu.moreGamesUrl = data.moreGamesUrl;
    menu.socialPageUrl = data.socialUrl;
    root.AddComponent<DailyNotification>();
    // The music switch acts on the sound player's music channel.
    menu.MenuMusic = &sound.transform().GetChild(SoundManager_Script::kMusicChannel)->gameObject();
    GameObject& crowd = GameObject::Create("crowdSound");
    auto& crowdSource = crowd.AddComponent<AudioSource>();
    crowdSource.playOnAwake(false);
    crowdSource.loop(true);
    crowdSource.volume(0.25f);
    // The crowd object is inactive and its source does not play on awake, so it stays silent until
    // it is started on purpose.
    crowd.SetActive(false);
    menu.crowdSound = &crowd;

    GameObject& camObject = GameObject::Create("MenuCamera");
    camObject.tag("MainCamera");
    camObject.transform().position({-3.8f, 2.6f, -7.6f});
    camObject.transform().LookAt({0.8f, 1.3f, 0.f});
    auto& menuCamera = camObject.AddComponent<Camera>();
    menuCamera.fieldOfView(50.f);
    menuCamera.farClipPlane(300.f);
    GameObject& garageCamObject = GameObject::Create("GarageCamera");
    auto& garageCamera = garageCamObject.AddComponent<Camera>();
    // The greater depth draws this camera after the menu's. It starts disabled, so the menu camera
    // provides the first view.
    garageCamera.depth(1.f);
    garageCamera.enabled(false);
    content::BuildMenuBackdrop(menu);

    // The number given to each root canvas is its layer: title 0, modes 1, levels 2, garage 10,
    // dialogs 20, bonus dialogs 25, exit, unlock and consent 30. The focus layer at 40 lies above
    // them all.
    GameObject& title = W::RootCanvas("menuCanvas", 0);
    menu.menuCanvas = &title;
    content::BuildTitlePanel(menu, data, title, built);
    GameObject& modes = W::RootCanvas("ModeSelection", 1, false);
    menu.ModeSelection = &modes;
    content::BuildModeSelection(menu, data, modes, built);

    // Makes an empty, hidden parent. The garage's parents are created here so that the menu script
    // and the garage builder work on the same objects.
    auto inactive = [](const char* name) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        return go;
    };
    menu.CarSelectionStuff = &inactive("CarSelectionStuff");
    menu.carSelectionCanvas = &W::RootCanvas("carSelectionCanvas", 10, false);
    menu.Garage = &inactive("GarageRoot");
    menu.garage_cheppy = &inactive("garage_cheppy");
    menu.VehicleSelection = &W::RootCanvas("VehicleSelection", 10, false);

    GameObject& dialogs = W::RootCanvas("Dialogs", 20);
    content::BuildCoinStore(menu, dialogs);
    content::BuildSettingsAndRating(menu, data, dialogs, built);
    GameObject& bonusLayer = W::RootCanvas("BonusDialogs", 25);
    // The two bonus panels are made empty here and filled later by BuildBonusDialogs, because the
    // consent dialog already needs the daily reward panel before then.
    GameObject& dailyReward = W::Fill(bonusLayer, "DailyReward").gameObject();
    dailyReward.SetActive(false);
    GameObject& hourlyDialog = W::Fill(bonusLayer, "hourlyBonusDialog").gameObject();
    hourlyDialog.SetActive(false);
    menu.hourlyBonusDialog = &hourlyDialog;
    GameObject& topDialogs = W::RootCanvas("TopDialogs", 30);
    content::BuildExitAndUnlockDialogs(menu, data, topDialogs, built);
    GameObject& consentDialog = content::BuildConsent(data, topDialogs, dailyReward);

    // The slots repeat references the menu already holds, so this block must come after the steps
    // that set them, CoinsText included.
    content::GarageSlots garage;
    garage.menu = &menu;
    garage.CarSelectionStuff = menu.CarSelectionStuff;
    garage.carSelectionCanvas = menu.carSelectionCanvas;
    garage.Garage = menu.Garage;
    garage.garage_cheppy = menu.garage_cheppy;
    garage.VehicleSelection = menu.VehicleSelection;
    garage.menuCanvas = menu.menuCanvas;
    garage.menuRootCanvas = title.GetComponent<Canvas>();
    garage.menuCamera = &menuCamera;
    garage.garageCamera = &garageCamera;
    garage.CoinsText = menu.CoinsText;
    // Must run before noGarage is worked out below, which counts the children found under
    // CarSelectionStuff and carSelectionCanvas. Evaluated earlier, it would find both empty and
    // let the cards start levels directly.
    content::BuildGarage(garage);

    content::BonusSlots bonus;
    bonus.menu = &menu;
    bonus.dialogLayer = &bonusLayer;
    bonus.dialogCanvas = bonusLayer.GetComponent<Canvas>();
    bonus.DailyReward = &dailyReward;
    bonus.hourlyBonusDialog = &hourlyDialog;
    // The button is found by name, so the name must match the one given where the button is built,
    // and that has to happen before this line.
    bonus.hourlyBonusButton = GameObject::Find("HourlyBonusButton");
    bonus.hourlyBonusImageComponent = menu.hourlyBonusImageComponent;
    bonus.hourlyBonusTimer = menu.hourlyBonusTimer;
    bonus.dailyBonusButtonParent = &title;
    bonus.menuCanvas = menu.menuCanvas;
    bonus.menuRootCanvas = title.GetComponent<Canvas>();
    bonus.CoinsText = menu.CoinsText;
    bonus.PlayerCoinsMainmenu = menu.PlayerCoinsMainmenu;
    bonus.menuCamera = &menuCamera;
    content::BuildBonusDialogs(bonus);

    // Until a garage is built into its parents, a level starts straight away.
    const bool noGarage =
        menu.CarSelectionStuff->transform().childCount() == 0 && menu.carSelectionCanvas->transform().childCount() == 0;
    GameObject& levels = W::RootCanvas("levelSelection", 2, false);
    menu.levelSelection = &levels;
    content::BuildLevelSelection(menu, data, levels, noGarage);

    // The back key closes these first, topmost first; the bonus dialogs put theirs in already
    // (the reward over the ladder first).
    const std::vector<Handle<GameObject>> own = {built.unlockDialog, menu.rateUs, menu.Setting, menu.store,
                                                 &hourlyDialog};
    // The new entries go in after the first existing one, which keeps the reward in front:
    // {reward, ladder} becomes {reward, unlock, rate, settings, store, hourly, ladder}. An empty
    // list has no first entry to skip, so the offset is then 0.
    menu.backClosable.insert(menu.backClosable.begin() + (menu.backClosable.empty() ? 0 : 1), own.begin(), own.end());

    // Keyboard and gamepad focus, over every canvas.
    MenuNavigation& focus = W::FocusLayer(40);
    // The starting card depends on the mode and level current at that moment, so it is worked out
    // on demand; the level selection's own scope below therefore names no fixed button.
    focus.preferredNow = CurrentLevelButton(menu, levels);
    // Scopes run from the front dialogs back to the title, following the canvas layers. The second
    // value is the button to start on, left empty where no particular one is wanted.
    focus.scopes = {{&consentDialog, {}},
                    {menu.Exit_dialog, built.stayButton},
                    {built.unlockDialog, {}},
                    {menu.rateUs, {}},
                    {menu.Setting, {}},
                    {menu.store, {}},
                    {&hourlyDialog, {}},
                    {&dailyReward, {}},
                    {menu.carSelectionCanvas, {}},
                    {menu.VehicleSelection, {}},
                    {&levels, {}},
                    {&modes, built.firstMode},
                    {&title, built.play}};
}
