/*
 * Opens the menu scene directly at a chosen garage or bonus view, with one registered scene name
 * per view. Each scene is the normal menu build plus an object that carries the view; its Start
 * launches a routine that waits a frame, clears dialogs out of the way and then calls the menu's
 * and the garage's own methods. If the menu or garage instance it needs is not there, the routine
 * ends without a message.
 */
#include "content/GaragePreview.h"

#include "content/MainMenuScene.h"
#include "garage/CarSelectionScript.h"
#include "garage/ColorPicker.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "rewards/DailyBonus.h"
#include "rewards/FlipCard.h"
#include "services/ConsentScript.h"

using namespace engine;

namespace {

// Taking the view as a template argument gives each view its own plain function of a Scene, so
// registration needs no captured state.
template <GaragePreview::View V>
void BuildView(Scene& scene) {
    MainMenuScene::Build(scene);
    GameObject::Create("GaragePreview").AddComponent<GaragePreview>(V);
}

}  // namespace

void GaragePreview::RegisterScenes() {
    SceneManager::RegisterScene("garage", &BuildView<View::Garage>);
    SceneManager::RegisterScene("garage-truck", &BuildView<View::OtherTruck>);
    SceneManager::RegisterScene("garage-painted", &BuildView<View::Painted>);
    SceneManager::RegisterScene("daily-bonus", &BuildView<View::DailyBonus>);
    SceneManager::RegisterScene("flip-cards", &BuildView<View::FlipCards>);
    SceneManager::RegisterScene("flip-cards-turned", &BuildView<View::FlipCardsTurned>);
}

void GaragePreview::Start() { StartRoutine(Play(), "GaragePreview.Play"); }

Routine GaragePreview::Play() {
    co_await NextFrame();
    MainMenuScript* menu = MainMenuScript::instance.get();
    if (!menu) co_return;
    // A fresh data directory asks for consent first; the view answers yes, as a player would.
    if (auto* consent = GameObject::FindObjectOfType<ConsentScript>()) consent->Yes();
    // The daily ladder of a fresh install would open over every other view.
    if (view_ != View::DailyBonus)
        for (Kestrel::DailyBonus* bonus : GameObject::FindObjectsOfType<Kestrel::DailyBonus>(true))
            bonus->gameObject().SetActive(false);
    switch (view_) {
        case View::Garage:
        case View::OtherTruck:
        case View::Painted: {
            // Mode and level are set before the garage opens, so it opens with a level already
            // chosen.
            Constant::modeID = 0;
            Constant::Selected_Level = 1;
            menu->activeCarSelection();
            co_await NextFrame();
            CarSelectionScript* garage = CarSelectionScript::instance.get();
            if (!garage) co_return;
            if (view_ == View::OtherTruck)
                for (int i = 0; i < 4; ++i) garage->moveRight();
            if (view_ == View::Painted) {
                garage->moveRight();
                garage->moveRight();
                // Comes before the purchase so that there are coins to spend. This overwrites the
                // stored balance, and nothing here puts the old one back.
                PrefStore::Instance().SetInt(Constant::Coins, 20000);
                garage->UnlockThisTruck();
                garage->Customize();
                co_await NextFrame();
                if (ColorPicker* picker = garage->picker.get()) picker->color({0.1f, 0.75f, 0.85f, 1.f});
            }
            break;
        }
        case View::DailyBonus:
            for (Kestrel::DailyBonus* bonus : GameObject::FindObjectsOfType<Kestrel::DailyBonus>(true))
                bonus->gameObject().SetActive(true);
            break;
        case View::FlipCards:
        case View::FlipCardsTurned:
            if (menu->hourlyBonusDialog) menu->hourlyBonusDialog->SetActive(true);
            if (view_ == View::FlipCardsTurned) {
                // The cards are searched for only after the dialog is active and a frame has
                // passed. The second card found is turned, hence the check for more than one.
                co_await NextFrame();
                auto cards = GameObject::FindObjectsOfType<FlipCard>();
                if (cards.size() > 1) cards[1]->Trigger();
            }
            break;
    }
}
