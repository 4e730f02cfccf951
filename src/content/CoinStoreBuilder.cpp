/*
 * Assembles the coins panel from the menu's widget kit and hands the menu the balance text, the
 * panel's root and the coin shower. The buttons call back into the menu to start the rewarded
 * video or to close the panel. The shower is built in full and left hidden, ready to be switched
 * on through the menu's handle.
 */
#include "content/CoinStoreBuilder.h"

#include <string>

#include "content/MenuPanelKit.h"
#include "content/MenuWidgets.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/CoinBalanceLabel.h"

using namespace engine;
using W = MenuWidgets;

namespace content {

void BuildCoinStore(MainMenuScript& menu, GameObject& canvas) {
    // Dialog returns the outer object and passes the inner panel back through this pointer. The
    // shower goes on the outer one.
    GameObject* panel = nullptr;
    GameObject& store = W::Dialog(canvas, "store", {900.f, 560.f}, "COINS", &panel);
    W::Picture(W::Box(*panel, "Coin", {0.5f, 0.5f}, {-150.f, 60.f}, {120.f, 120.f}), W::CoinPicture(128))
        .raycastTarget = false;
    menu.StoreCash = &W::Label(*panel, "StoreCash", {0.5f, 0.5f}, {60.f, 60.f}, {320.f, 100.f}, "0", 80,
                               TextAnchor::MiddleLeft, W::kGold);
    menu.StoreCash->gameObject().AddComponent<Kestrel::CoinBalanceLabel>();
    W::TextButton(*panel, "WatchVideo", {0.5f, 0.f}, {-150.f, 100.f}, {460.f, 120.f}, W::kGreen, "WATCH A VIDEO  +1000",
                  38, MenuCall(menu, &MainMenuScript::showRewardedVideo));
    W::TextButton(*panel, "Close", {0.5f, 0.f}, {240.f, 100.f}, {240.f, 120.f}, W::kRed, "CLOSE", 40,
                  [h = Handle<MainMenuScript>(menu)] {
                      if (h) h->ShowStore(false);
                  });
    // A shower of coins over the panel after a rewarded top-up.
    RectTransform& shower = W::Fill(store, "cashAnimation");
    auto coin = W::CoinPicture(96);
    for (int i = 0; i < 14; ++i) {
        // Multiplying and wrapping scatters the coins without random numbers, so the layout is the
        // same each time. Coin 1 lands at -371, -89.
        const float x = -520.f + static_cast<float>((i * 149) % 1040);
        const float y = -300.f + static_cast<float>((i * 211) % 600);
        W::Picture(W::Box(shower.gameObject(), "Coin", {0.5f, 0.5f}, {x, y}, {84.f, 84.f}), coin).raycastTarget = false;
    }
    shower.gameObject().SetActive(false);
    menu.store = &store;
    menu.cashAnimation = &shower.gameObject();
}

}  // namespace content
