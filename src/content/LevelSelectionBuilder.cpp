/*
 * Builds the level grids of the six modes inside one panel and hands them to the menu script.
 * BuildLevelSelection calls Episode once per mode with that mode's button controller type; Episode
 * lays out the header, the scrolling row and the video button, and LevelCard makes each card and
 * links its parts to its controller. Everything starts in its closed state: episodes hidden, cards
 * locked and not clickable, earned stars hidden. Later changes go through the references stored in
 * the controllers and the menu.
 */
#include "content/LevelSelectionBuilder.h"

#include <string>

#include "content/MenuPanelKit.h"
#include "content/MenuWidgets.h"
#include "menu/DeadlyLevelButtonController.h"
#include "menu/DeathRaceLevelButtonController.h"
#include "menu/FreeStyleLevelButtonController1.h"
#include "menu/LevelButtonController.h"
#include "menu/LevelCardStarsManager.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuData.h"
#include "menu/MudRaceLevelButtonController.h"
#include "menu/StuntRaceLevelButtonController.h"
#include "menu/levelContainer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteAnimation.h"
#include "progress/GameMode.h"

using namespace engine;
using W = MenuWidgets;
using namespace content;

namespace {

// The grid scrolls to a tenth of its travel per level, so the first card needs room on its left.
constexpr float kGridPadding = 170.f;

// ButtonType must derive from LevelButtonBase, since the card is returned and its click handled
// through that base. The parts are made from back to front: border, face, texts, stars, then the
// lock cover.
template <class ButtonType>
LevelButtonBase& LevelCard(MainMenuScript& menu, GameObject& content, int level, bool startsDirectly) {
    const float width = 240.f, height = 300.f;
    // Cards are placed from the left edge of the content by their centres: level 1 at 170 + 120 =
    // 290, then 270 further for each level, so level 3 is at 830.
    RectTransform& card =
        W::Box(content, ("Level" + std::to_string(level)).c_str(), {0.f, 0.5f},
               {kGridPadding + width * 0.5f + static_cast<float>(level - 1) * (width + 30.f), 0.f}, {width, height});
    // The border is 22 larger than the card on both axes, so 11 units show on each side of the
    // face once it is switched on.
    RectTransform& border =
        W::Box(card.gameObject(), "BorderImage", {0.5f, 0.5f}, {0.f, 0.f}, {width + 22.f, height + 22.f});
    W::Plate(border, W::kGold).raycastTarget = false;
    border.gameObject().SetActive(false);
    Image& face =
        W::Plate(W::Box(card.gameObject(), "Face", {0.5f, 0.5f}, {0.f, 0.f}, {width, height}), W::kPanelLight);
    W::Label(card.gameObject(), "Number", {0.5f, 0.5f}, {0.f, 30.f}, {width, 140.f}, std::to_string(level), 120);
    W::Label(card.gameObject(), "Caption", {0.5f, 1.f}, {0.f, -30.f}, {width, 40.f}, "LEVEL", 30,
             TextAnchor::MiddleCenter, {1.f, 1.f, 1.f, 0.7f});
    // Empty stars always show; the earned ones sit on top in the row the reveal shows.
    auto emptyStar = W::StarPicture(64, false, {1.f, 1.f, 1.f, 0.5f});
    auto fullStar = W::StarPicture(64, true);
    for (int s = 0; s < 3; ++s)
        W::Picture(W::Box(card.gameObject(), "EmptyStar", {0.5f, 0.f}, {(s - 1) * 64.f, 50.f}, {58.f, 58.f}), emptyStar)
            .raycastTarget = false;
    // The row is centred on the same point as the empty stars and uses the same steps of 64, so
    // each earned star covers its empty one exactly.
    RectTransform& row = W::Box(card.gameObject(), "Stars", {0.5f, 0.f}, {0.f, 50.f}, {200.f, 60.f});
    auto& starsManager = row.gameObject().AddComponent<LevelCardStarsManager>();
    for (int s = 0; s < 3; ++s) {
        RectTransform& star = W::Box(row.gameObject(), "Star", {0.5f, 0.5f}, {(s - 1) * 64.f, 0.f}, {58.f, 58.f});
        W::Picture(star, fullStar).raycastTarget = false;
        // Stars are stored from left to right, so index 0 is the leftmost.
        starsManager.stars.push_back(&star.gameObject());
    }
    row.gameObject().SetActive(false);

    RectTransform& cover = W::Fill(card.gameObject(), "Lock");
    W::Plate(cover, {0.03f, 0.04f, 0.08f, 0.72f}).raycastTarget = false;
    RectTransform& padlockRt = W::Box(cover.gameObject(), "locked", {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
    W::Picture(padlockRt, MenuPadlockClosed()).raycastTarget = false;
    auto& padlock = padlockRt.gameObject().AddComponent<SpriteAnimation>();
    // The closed padlock comes first and the open one second. With the animation disabled the
    // picture stays closed until something enables it.
    padlock.sprites = {Sprite(MenuPadlockClosed()), Sprite(MenuPadlockOpen())};
    padlock.enabled(false);

    auto& button = card.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    button.selectedColor = W::kWhite;
    button.interactable(false);
    auto& controller = card.gameObject().AddComponent<ButtonType>();
    controller.level = level;
    controller.menu = &menu;
    controller.starsManager = &starsManager;
    controller.BorderImage = &border.gameObject();
    controller.locked = &padlock;
    controller.startsDirectly = startsDirectly;
    // The click holds a handle, not a plain reference, so a click that comes after the controller
    // is gone does nothing.
    button.onClick.Subscribe([h = Handle<LevelButtonBase>(controller)] {
        if (h) h->OnPlayPressed();
    });
    return controller;
}

// The mode indexes both kModeColors and data.modes, so it must be in range for both. It also
// becomes part of the object's name.
template <class ButtonType>
GameObject& Episode(MainMenuScript& menu, const MenuData& data, GameObject& panel, int mode, bool startsDirectly) {
    RectTransform& episode = W::Fill(panel, ("Episode" + std::to_string(mode)).c_str());
    RectTransform& band = W::Box(episode.gameObject(), "Header", {0.5f, 1.f}, {0.f, -MenuHeaderDrop()}, {900.f, 110.f});
    W::Plate(band, kModeColors[mode]).raycastTarget = false;
    W::Label(band.gameObject(), "Title", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 100.f}, data.modes[mode].name, 64);

    RectTransform& view = W::Box(episode.gameObject(), "Scroll", {0.5f, 0.5f}, {0.f, -10.f}, {1360.f, 380.f});
    W::Plate(view, {0.f, 0.f, 0.f, 0.35f});
    // The content is 3010 wide and the view 1360, so the mask is needed to cut off the cards
    // outside the frame.
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.vertical = false;
    GameObject& contentObject = view.gameObject().CreateChild("Content");
    auto& content = contentObject.AddComponent<RectTransform>();
    // The anchors stretch the content over the view's full height and tie it to the left edge;
    // with the pivot also on the left, the extra width grows to the right.
    content.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content.pivot({0.f, 0.5f});
    // Ten cards of 240 with gaps of 30, less the gap after the last, plus padding at both ends:
    // 340 + 2700 - 30 = 3010. The 10 and the 270 repeat levelContainer::kButtons and LevelCard's
    // own width and gap, so they have to change together.
    content.sizeDelta({kGridPadding * 2.f + 10.f * 270.f - 30.f, 0.f});
    content.anchoredPosition({0.f, 0.f});
    scroll.content = &content;
    auto& container = contentObject.AddComponent<levelContainer>();
    container.scroller = &scroll;
    // Cards are added in level order and nothing else is put under the content, because the main
    // menu's key focus fetches level n as child n - 1.
    for (int level = 1; level <= levelContainer::kButtons; ++level)
        LevelCard<ButtonType>(menu, contentObject, level, startsDirectly);
    if (mode == GameMode::Derby) menu.AllLevels = &container;

    Button& video =
        W::TextButton(episode.gameObject(), "WatchVideoNextLevel", {0.5f, 0.f}, {0.f, 130.f}, {640.f, 110.f}, W::kGreen,
                      "WATCH A VIDEO: OPEN THE NEXT LEVEL", 34, [h = Handle<MainMenuScript>(menu), mode] {
                          if (h) h->WatchVideoForNextLevel(mode);
                      });
    // The menu has one field for this button, as it has one for the grid above, and both are given
    // the Derby episode's.
    if (mode == GameMode::Derby) menu.UnlockLevelWatchVideoButton = &video.gameObject();
    // All the episodes fill the same panel, so they start hidden to keep them from covering one
    // another.
    episode.gameObject().SetActive(false);
    return episode.gameObject();
}

}  // namespace

namespace content {

void BuildLevelSelection(MainMenuScript& menu, const MenuData& data, GameObject& panel, bool startsDirectly) {
    // The order must follow the mode numbers passed in, because the main menu looks up an episode
    // by using the current mode as an index into this list.
    menu.episodes = {&Episode<LevelButtonController>(menu, data, panel, 0, startsDirectly),
                     &Episode<DeadlyLevelButtonController>(menu, data, panel, 1, startsDirectly),
                     &Episode<DeathRaceLevelButtonController>(menu, data, panel, 2, startsDirectly),
                     &Episode<StuntRaceLevelButtonController>(menu, data, panel, 3, startsDirectly),
                     &Episode<MudRaceLevelButtonController>(menu, data, panel, 4, startsDirectly),
                     &Episode<FreeStyleLevelButtonController1>(menu, data, panel, 5, startsDirectly)};
    // The button belongs to the panel and not to an episode, so one serves all six grids.
    W::IconButton(panel, "Back", {0.f, 1.f}, {100.f, -MenuHeaderDrop()}, 120.f, W::kPanelLight, W::BackArrow(),
                  MenuCall(menu, &MainMenuScript::BackToModes));
}

}  // namespace content
