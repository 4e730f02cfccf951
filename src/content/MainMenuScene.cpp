#include "content/MainMenuScene.h"

#include "content/BonusBuilder.h"
#include "content/GarageBuilder.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void MainMenuScene::Build(Scene&) {
    GameObject& root = GameObject::Create("MainMenu");
    auto& menu = root.AddComponent<MainMenuScript>();

    GameObject& camObject = GameObject::Create("MenuCamera");
    camObject.tag("MainCamera");
    auto& menuCamera = camObject.AddComponent<Camera>();
    GameObject& garageCamObject = GameObject::Create("GarageCamera");
    auto& garageCamera = garageCamObject.AddComponent<Camera>();
    garageCamera.enabled(false);

    GameObject& canvasObject = GameObject::Create("menuCanvas");
    canvasObject.AddComponent<RectTransform>();
    auto& canvas = canvasObject.AddComponent<Canvas>();
    menu.menuCanvas = &canvasObject;

    auto inactive = [](const char* name) -> GameObject& {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        return go;
    };
    menu.CarSelectionStuff = &inactive("CarSelectionStuff");
    GameObject& garageCanvas = inactive("carSelectionCanvas");
    garageCanvas.AddComponent<RectTransform>();
    garageCanvas.AddComponent<Canvas>().sortingOrder = 10;
    menu.carSelectionCanvas = &garageCanvas;
    menu.Garge = &inactive("Garge");
    menu.garage_cheppy = &inactive("garage_cheppy");
    menu.VehicleSelection = &inactive("VehicleSelection");

    content::GarageSlots garage;
    garage.menu = &menu;
    garage.CarSelectionStuff = menu.CarSelectionStuff;
    garage.carSelectionCanvas = menu.carSelectionCanvas;
    garage.Garge = menu.Garge;
    garage.garage_cheppy = menu.garage_cheppy;
    garage.VehicleSelection = menu.VehicleSelection;
    garage.menuCanvas = menu.menuCanvas;
    garage.menuRootCanvas = &canvas;
    garage.menuCamera = &menuCamera;
    garage.garageCamera = &garageCamera;
    garage.CoinsText = menu.CoinsText;
    content::BuildGarage(garage);

    content::BonusSlots bonus;
    bonus.menu = &menu;
    bonus.menuCanvas = menu.menuCanvas;
    bonus.menuRootCanvas = &canvas;
    bonus.CoinsText = menu.CoinsText;
    bonus.PlayerCoinsMainmenu = menu.PlayerCoinsMainmenu;
    bonus.menuCamera = &menuCamera;
    content::BuildBonusDialogs(bonus);
}
