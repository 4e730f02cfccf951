/*
 * Lays out the main menu's title screen on a canvas and wires it to the menu script. Widgets the
 * script updates later are handed over as pointers in its fields, while clicks travel the other
 * way, through callbacks bound to the script's methods. The play and rate buttons also go into the
 * MenuBuilt result for the caller. The promotion banner is driven by its own component, which is
 * given the image to fill and the list of games.
 */
#include "content/TitlePanelBuilder.h"

#include <string>

#include "content/MenuPanelKit.h"
#include "content/MenuWidgets.h"
#include "content/SpriteCache.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/CoinBalanceLabel.h"
#include "presentation/SpriteFactory.h"
#include "services/CrossPromotion.h"

using namespace engine;
using W = MenuWidgets;

namespace content {

void BuildTitlePanel(MainMenuScript& menu, const MenuData& data, GameObject& canvas, MenuBuilt& built) {
    W::Label(canvas, "Title", {0.f, 1.f}, {560.f, -MenuHeaderDrop() - 20.f}, {1000.f, 120.f}, data.title, 104,
             TextAnchor::MiddleLeft, W::kGold);
    W::Label(canvas, "Tagline", {0.f, 1.f}, {560.f, -MenuHeaderDrop() - 105.f}, {1000.f, 50.f}, data.tagline, 38,
             TextAnchor::MiddleLeft);

    // Balance pill, top right; "+" opens the coins panel.
    RectTransform& pill = W::Box(canvas, "CoinsPill", {1.f, 1.f}, {-250.f, -MenuHeaderDrop()}, {400.f, 96.f});
    W::Plate(pill, {0.f, 0.f, 0.f, 0.6f});
    // The coin is decoration: with raycastTarget off it takes no pointer hits. The gift picture on
    // the bonus button does the same, so a click on it still reaches the button beneath.
    W::Picture(W::Box(pill.gameObject(), "Coin", {0.f, 0.5f}, {56.f, 0.f}, {76.f, 76.f}), W::CoinPicture(96))
        .raycastTarget = false;
    menu.CoinsText = &W::Label(pill.gameObject(), "CoinsText", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 70.f}, "0", 46,
                               TextAnchor::MiddleCenter, W::kGold);
    menu.CoinsText->gameObject().AddComponent<Kestrel::CoinBalanceLabel>();
    // Two fields of the script point at this one label, so a write through either shows in the
    // same place.
    menu.PlayerCoinsMainmenu = menu.CoinsText;
    // The callback holds a Handle and tests it before use, so a click that comes after the menu is
    // gone does nothing.
    W::TextButton(pill.gameObject(), "AddCoins", {1.f, 0.5f}, {-50.f, 0.f}, {76.f, 76.f}, W::kGreen, "+", 56,
                  [h = Handle<MainMenuScript>(menu)] {
                      if (h) h->ShowStore(true);
                  });

    // Hourly bonus button under the balance; the bonus writes its face and countdown.
    RectTransform& hourly =
        W::Box(canvas, "HourlyBonusButton", {1.f, 1.f}, {-120.f, -MenuHeaderDrop() - 150.f}, {150.f, 150.f});
    // Both faces are handed to the script to swap. The image itself starts with the unavailable
    // one, so the button does not look ready before the bonus has set its state.
    menu.hourlyBonusAvailable = Sprite(W::Disc(W::kGold));
    menu.hourlyBonusUnAvailable = Sprite(W::Disc(W::kPanelLight));
    Image& hourlyFace = W::Picture(hourly, W::Disc(W::kPanelLight));
    menu.hourlyBonusImageComponent = &hourlyFace;
    W::Picture(W::Box(hourly.gameObject(), "Gift", {0.5f, 0.5f}, {0.f, 8.f}, {80.f, 80.f}), W::CoinPicture(96))
        .raycastTarget = false;
    menu.hourlyBonusTimer = &W::Label(hourly.gameObject(), "Timer", {0.5f, 0.f}, {0.f, -24.f}, {220.f, 44.f}, "BONUS",
                                      30, TextAnchor::MiddleCenter);
    hourly.gameObject().AddComponent<Button>().onClick.Subscribe(MenuCall(menu, &MainMenuScript::GiveHourlyBonus));

    // Big actions bottom right.
    Button& play = W::TextButton(canvas, "Play", {1.f, 0.f}, {-290.f, 150.f}, {460.f, 160.f}, W::kAccent, "PLAY", 84,
                                 MenuCall(menu, &MainMenuScript::Play));
    W::TextButton(canvas, "Garage", {1.f, 0.f}, {-680.f, 140.f}, {280.f, 120.f}, W::kPanelLight, "GARAGE", 44,
                  MenuCall(menu, &MainMenuScript::LoadVehicleSelection));

    // Small round actions bottom left.
    struct Small {
        // One row of the table below: object name, picture and the menu method its click calls.
        const char* name;
        std::shared_ptr<Texture> icon;
        void (MainMenuScript::*handler)();
    };
    const Small smalls[] = {
        {"Settings", W::IconPicture(SpriteFactory::Icon::Settings), &MainMenuScript::OnSettingPressed},
        {"RateUs", W::StarPicture(96, true, W::kWhite), &MainMenuScript::RateUsPressed},
        {"MoreGames", W::IconPicture(SpriteFactory::Icon::Play), &MainMenuScript::MoregamesPressed},
        {"Social", W::IconPicture(SpriteFactory::Icon::Home), &MainMenuScript::FBPressed},
    };
    // Centres run 100, 245, 390, 535: buttons 120 wide with a gap of 25. A fifth entry would land
    // at 680.
    float x = 100.f;
    for (const Small& s : smalls) {
        Button& small = W::IconButton(canvas, s.name, {0.f, 0.f}, {x, 100.f}, 120.f, W::kPanelLight, s.icon,
                                      MenuCall(menu, s.handler));
        // The rate button is recognised by its handler, not by its name or place, so the table can
        // be reordered freely. Without an entry using RateUsPressed, built.rateButton is left as
        // the caller set it.
        if (s.handler == &MainMenuScript::RateUsPressed) built.rateButton = &small;
        x += 145.f;
    }

    // Cross-promotion banner above them.
    RectTransform& banner = W::Box(canvas, "CrossPromotion", {0.f, 0.f}, {60.f, 200.f}, {400.f, 150.f}, {0.f, 0.f});
    // Starts without a picture; the promotion component gets the image below.
    Image& bannerImage = W::Picture(banner, nullptr);
    bannerImage.preserveAspect = false;
    auto& promo = banner.gameObject().AddComponent<CrossPromotion>();
    promo.imageComponent = &bannerImage;
    for (const MenuData::Promotion& p : data.promotions) {
        // The key holds the promotion's name but not its colour, so each name must stand for one
        // picture: two promotions sharing a name would share a banner.
        auto picture = SpriteCache::Get("banner " + p.name, [&] { return W::Banner(p.color, 400, 150); });
        promo.crossGames.push_back(CrossGame{p.link, p.analytics, Sprite(picture)});
    }
    W::Label(banner.gameObject(), "Caption", {0.5f, 0.5f}, {0.f, 0.f}, {380.f, 130.f}, "MORE GAMES", 40);
    banner.gameObject().AddComponent<Button>().onClick.Subscribe([h = Handle<CrossPromotion>(promo)] {
        if (h) h->GenerateImpression();
    });
    built.play = &play.gameObject();
}

}  // namespace content
