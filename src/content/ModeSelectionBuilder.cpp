/*
 * Builds the mode selection panel: a header with a back button, six mode cards in two rows of
 * three, their locks, and the hidden toasts that explain the locks. One loop makes every card from
 * its index, and a switch then adds the lock that mode needs and stores it in the menu controller.
 * The two time locks also go into MenuBuilt, from which the dialogs builder later gives them their
 * unlock dialog. Locks and toasts are created after what they cover, since later children paint on
 * top.
 */
#include "content/ModeSelectionBuilder.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "content/MenuPanelKit.h"
#include "content/MenuWidgets.h"
#include "content/SpriteCache.h"
#include "menu/DayUnlock.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteAnimation.h"

using namespace engine;
using W = MenuWidgets;
using namespace content;

namespace {

// A mode card's lock: a dark cover with the padlock (its first child, with the opening
// frames) and a caption; tapping it explains the lock.
GameObject& ModeLock(GameObject& card, const char* name, const std::string& caption, std::function<void()> onTap,
                     Text** captionOut = nullptr, float captionY = 60.f) {
    // The cover is the last child added to the card, so it darkens the face, the art and the
    // labels together.
    RectTransform& cover = W::Fill(card, name);
    W::Plate(cover, {0.03f, 0.04f, 0.08f, 0.78f});
    cover.gameObject().tag(MainMenuScript::kModeLockTag);
    // Must stay the cover's first child: the free style card finds the padlock again through
    // GetChild(0).
    RectTransform& padlockRt = W::Box(cover.gameObject(), "Padlock", {0.5f, 0.5f}, {0.f, 30.f}, {120.f, 120.f});
    Image& padlock = W::Picture(padlockRt, MenuPadlockClosed());
    padlock.raycastTarget = false;
    auto& frames = padlockRt.gameObject().AddComponent<SpriteAnimation>();
    // Frame 0 is the closed padlock and frame 1 the open one. The animation starts disabled, so
    // the lock looks closed until something enables it.
    frames.sprites = {Sprite(MenuPadlockClosed()), Sprite(MenuPadlockOpen())};
    frames.enabled(false);
    Text& text = W::Label(cover.gameObject(), "Caption", {0.5f, 0.f}, {0.f, captionY}, {380.f, 80.f}, caption, 30);
    // Time locks ask for the caption because their countdown is written into it; the other locks
    // keep fixed text.
    if (captionOut) *captionOut = &text;
    auto& tap = cover.gameObject().AddComponent<Button>();
    tap.selectedColor = Vector4(1.f);
    // The button is there even without a handler, so a tap on such a cover does nothing instead of
    // reaching the card.
    if (onTap) tap.onClick.Subscribe(std::move(onTap));
    return cover.gameObject();
}

GameObject& Toast(GameObject& parent, const char* name, const std::string& text) {
    RectTransform& rt = W::Box(parent, name, {0.5f, 0.f}, {0.f, 90.f}, {1100.f, 90.f});
    // A toast can lie over the panel while it shows, so it must not take taps.
    W::Plate(rt, {0.f, 0.f, 0.f, 0.82f}).raycastTarget = false;
    W::Label(rt.gameObject(), "Text", {0.5f, 0.5f}, {0.f, 0.f}, {1060.f, 80.f}, text, 34, TextAnchor::MiddleCenter,
             W::kGold);
    rt.gameObject().SetActive(false);
    return rt.gameObject();
}

}  // namespace

namespace content {

// Has to run before BuildExitAndUnlockDialogs, which reads the time locks collected here. The
// toasts and locks are stored as plain pointers in the menu.
void BuildModeSelection(MainMenuScript& menu, const MenuData& data, GameObject& panel, MenuBuilt& built) {
    // The offset is to the band's centre: at 80 the 110-high band leaves 25 units above it, and at
    // 160 it leaves 105.
    RectTransform& band = W::Box(panel, "Header", {0.5f, 1.f}, {0.f, -MenuHeaderDrop()}, {900.f, 110.f});
    W::Plate(band, W::kPanel).raycastTarget = false;
    W::Label(band.gameObject(), "Title", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 100.f}, "SELECT MODE", 68);
    W::IconButton(panel, "Back", {0.f, 1.f}, {100.f, -MenuHeaderDrop()}, 120.f, W::kPanelLight, W::BackArrow(),
                  [h = Handle<MainMenuScript>(menu)] {
                      // Checked before the sound, so a press after the menu is gone makes no click
                      // either.
                      if (!h) return;
                      if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
                      h->BackToMainMenu();
                  });

    // The index m picks the handler, the colour, the texts in data.modes and the lock in the
    // switch below, so reordering the modes means changing all four together.
    void (MainMenuScript::*handlers[Constant::kModeCount])() = {
        &MainMenuScript::SingleMode,    &MainMenuScript::DeadlyMode,  &MainMenuScript::DeathRaceMode,
        &MainMenuScript::StuntRaceMode, &MainMenuScript::MudRaceMode, &MainMenuScript::FreeStyleMode};
    const Vector2 size{420.f, 320.f};
    for (int m = 0; m < Constant::kModeCount; ++m) {
        // The columns fall at -450, 0 and 450; with cards 420 wide that leaves gaps of 30.
        const float x = (static_cast<float>(m % 3) - 1.f) * 450.f;
        // Modes 0 to 2 take the upper row and 3 to 5 the lower. The rows are 350 apart and the
        // cards 320 high, so this gap is 30 as well.
        const float y = m < 3 ? 100.f : -250.f;
        RectTransform& card = W::Box(panel, ("Mode" + std::to_string(m)).c_str(), {0.5f, 0.5f}, {x, y}, size);
        Image& face = W::Plate(card, kModeColors[m]);
        // The art keeps an 18-unit margin at the sides and the top: the width is 36 less than the
        // card's, and its centre at 100 is 82, half its height, plus 18.
        RectTransform& art = W::Box(card.gameObject(), "Art", {0.5f, 1.f}, {0.f, -100.f}, {size.x - 36.f, 164.f});
        auto hazard = SpriteCache::Get("stripes " + std::to_string(m), [&] { return W::Stripes(kModeColors[m]); });
        Image& stripes = W::Picture(art, hazard);
        // Picture keeps the aspect by default, which would shrink the square texture to 164 by 164
        // in the middle of the 384-wide art.
        stripes.preserveAspect = false;
        stripes.raycastTarget = false;
        W::Picture(W::Box(art.gameObject(), "Badge", {0.5f, 0.5f}, {0.f, 0.f}, {110.f, 110.f}),
                   W::Disc({0.f, 0.f, 0.f, 0.45f}))
            .raycastTarget = false;
        W::Label(art.gameObject(), "Number", {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 90.f}, std::to_string(m + 1), 70);
        W::Label(card.gameObject(), "Name", {0.5f, 0.f}, {0.f, 110.f}, {size.x - 30.f, 60.f}, data.modes[m].name, 42);
        W::Label(card.gameObject(), "Blurb", {0.5f, 0.f}, {0.f, 55.f}, {size.x - 30.f, 44.f}, data.modes[m].blurb, 28,
                 TextAnchor::MiddleCenter, {1.f, 1.f, 1.f, 0.85f});
        auto& button = card.gameObject().AddComponent<Button>();
        button.targetGraphic = &face;
        button.selectedColor = W::kWhite;
        // Every card gets its handler here, locked or not; for a locked mode it is the
        // interactable flag set below that holds it back.
        button.onClick.Subscribe(MenuCall(menu, handlers[m]));
        if (m == 0) built.firstMode = &card.gameObject();

        switch (m) {
            case 1:
                // The deadly mode opens from the start: its lock is built but put away.
                menu.deadlyLocked = &ModeLock(card.gameObject(), "deadlyLocked", "LOCKED",
                                              MenuCall(menu, &MainMenuScript::LockedMessage));
                menu.deadlyLocked->SetActive(false);
                break;
            case 2:
                // The card is switched off as well as covered, so it cannot be triggered through
                // the button itself. Nothing in this builder switches it on again.
                button.interactable(false);
                menu.deathraceLocked = &ModeLock(card.gameObject(), "deathraceLocked", "ARENA LEVEL 5",
                                                 MenuCall(menu, &MainMenuScript::DeathRacemessage));
                break;
            case 3:
                button.interactable(false);
                menu.stuntraceLocked = &ModeLock(card.gameObject(), "stuntraceLocked", "9 LEVELS OPEN",
                                                 MenuCall(menu, &MainMenuScript::StuntRacemessage));
                break;
            case 4: {
                button.interactable(false);
                Text* timer = nullptr;
                // No tap handler is passed, as the caption itself tells the player how long is
                // left.
                GameObject& lock = ModeLock(card.gameObject(), "mudRaceLocked", "UNLOCKS IN", {}, &timer);
                auto& day = lock.AddComponent<Kestrel::DayUnlock>();
                // Both time locks use the same component, and this flag tells the mud card's from
                // the free style card's, where it is false.
                day.mudLock = true;
                day.timerText = timer;
                menu.mudRaceLocked = &lock;
                // The list holds handles, so the dialogs builder can skip a lock that no longer
                // exists.
                built.timeLocks.push_back(&day);
                break;
            }
            case 5: {
                button.interactable(false);
                // Two ways in: twelve open levels, or fifteen minutes after the first visit.
                menu.FreeStyleLocked = &ModeLock(card.gameObject(), "FreeStyleLocked", "OR 12 LEVELS OPEN",
                                                 MenuCall(menu, &MainMenuScript::FreeStylemessage), nullptr, 28.f);
                Text* timer = nullptr;
                // This second lock lies over the first on the same card. Its caption sits at 88
                // and the other at 28, so the two read as one message: UNLOCKS IN, then OR 12
                // LEVELS OPEN.
                GameObject& lock = ModeLock(card.gameObject(), "FreeStyleLockedButton", "UNLOCKS IN", {}, &timer, 88.f);
                // The time lock lets taps through to the progress lock's message under it.
                lock.GetComponent<Button>()->enabled(false);
                // Made fully transparent so the card is not darkened twice; the progress lock
                // beneath already has the dark cover.
                lock.GetComponent<Image>()->color({0.f, 0.f, 0.f, 0.f});
                lock.GetComponent<Image>()->raycastTarget = false;
                // Hides this lock's padlock, which lies exactly over the progress lock's. Only the
                // countdown caption of the upper lock stays visible.
                lock.transform().GetChild(0)->gameObject().GetComponent<Image>()->color({0.f, 0.f, 0.f, 0.f});
                auto& day = lock.AddComponent<Kestrel::DayUnlock>();
                day.mudLock = false;
                day.timerText = timer;
                menu.FreeStyleLockedButton = &lock;
                built.timeLocks.push_back(&day);
                break;
            }
            default: break;
        }
    }
    // The toasts are children of the panel, made after the cards, so they show on top of them.
    // Each one starts hidden and is handed to the menu.
    menu.lockedToast = &Toast(panel, "lockedToast", data.lockedMessage);
    menu.deathRaceToast = &Toast(panel, "deathRaceToast", data.deathRaceMessage);
    menu.stuntRaceToast = &Toast(panel, "stuntRaceToast", data.stuntRaceMessage);
    menu.freeStyleToast = &Toast(panel, "freeStyleToast", data.freeStyleMessage);
}

}  // namespace content
