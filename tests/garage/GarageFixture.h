/*
 * Builds a working garage for tests: two cameras, the menu's canvas, the trucks with their prices
 * and statistics, and the controls the garage script refers to. Everything is wired while the
 * garage's root is inactive. Open() and Close() then switch that root and run one zero-length
 * frame, so a test sees the result without any time having passed. The remaining helpers read
 * visibility and the two number labels.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "garage/CarSelectionScript.h"
#include "garage/Vehicle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "progress/Constant.h"
#include "services/GoogleAdMobController.h"

// A garage of `prices.size()` trucks with every control a designer would wire, the two
// cameras and the menu's canvas, on its own interface object (inactive until Open()).
struct GarageScene {
    // Declared first, so the engine exists before the constructor creates objects and is destroyed
    // after the other members. The raw pointers below do not own what they point at.
    engine::Engine engine;
    engine::GameObject* root = nullptr;
    CarSelectionScript* garage = nullptr;
    engine::Camera* menuCamera = nullptr;
    engine::Camera* garageCamera = nullptr;
    engine::Canvas* menuCanvas = nullptr;
    engine::GameObject* container = nullptr;
    // paints[i] is the material of truck i, shared with its Vehicle so that a test can read the
    // colour after painting.
    std::vector<std::shared_ptr<engine::Material>> paints;

    engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        engine::GameObject& go = parent.CreateChild(name);
        go.AddComponent<engine::RectTransform>();
        return go;
    }

    explicit GarageScene(const std::vector<int>& prices) {
        engine.System<engine::UISystem>().screenSize({1920.f, 1080.f});
        menuCamera = &engine::GameObject::Create("MenuCamera").AddComponent<engine::Camera>();
        garageCamera = &engine::GameObject::Create("GarageCamera").AddComponent<engine::Camera>();
        garageCamera->enabled(false);
        engine::GameObject& menuCanvasObject = engine::GameObject::Create("menuCanvas");
        menuCanvasObject.AddComponent<engine::RectTransform>();
        menuCanvas = &menuCanvasObject.AddComponent<engine::Canvas>();
        engine::GameObject& stuff = engine::GameObject::Create("CarSelectionStuff");
        container = &stuff.CreateChild("CarContainer");
        root = &engine::GameObject::Create("carSelectionCanvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        // Switched off before the script is added, so that the garage does not open while its
        // references are still empty.
        root->SetActive(false);
        auto& g = root->AddComponent<CarSelectionScript>();
        garage = &g;
        g.CarContainer = container;
        g.CarSelectionStuff = &stuff;
        g.CarSelectionCanvas = root;
        g.mainMenuCamera = menuCamera;
        g.CarSelectionCamera = garageCamera;
        g.menuCanvas = menuCanvas;
        // Trucks, statistics and prices belong together by index, so one entry of each is made per
        // price. The first statistic repeats after ten trucks: trucks 3 and 13 both get 0.3.
        for (std::size_t i = 0; i < prices.size(); ++i) {
            engine::GameObject& truck = container->CreateChild("Truck" + std::to_string(i));
            // A separate material for each truck, so that paint on one cannot show on another.
            paints.push_back(std::make_shared<engine::Material>("Standard", engine::Vector4(0.5f, 0.5f, 0.5f, 1.f)));
            truck.AddComponent<Vehicle>().vehicleMaterial = paints.back();
            g.vehicleStat.push_back({0.1f * static_cast<float>(i % 10), 0.5f, 1.f});
        }
        g.VehiclePrices = prices;
        g.left_button = &Child(*root, "Left");
        g.rightbutton = &Child(*root, "Right");
        g.goButton = &Child(*root, "Go");
        g.unlockdialog = &Child(*root, "UnlockDialog");
        g.UnlockThisCarButton = &Child(*root, "Buy");
        g.lockObject = &Child(*root, "Lock");
        g.tryThisTruckButton = &Child(*root, "Try");
        g.Prices = &Child(*root, "Prices");
        // PriceText() searches for this label starting from Prices, so it has to be the first text
        // found there.
        Child(*g.Prices, "PriceText").AddComponent<engine::Text>();
        g.CustomizeButton = &Child(*root, "Customize");
        g.EarnedCoins = &Child(*root, "EarnedCoins");
        Child(*g.EarnedCoins, "CoinsText").AddComponent<engine::Text>();
        g.enough_coinsDialog = &Child(*root, "NotEnough");
        g.partyPoppers = &Child(*root, "PartyPoppers");
        g.loadingScreenObject = &Child(*root, "Loading");
        g.vehicleSelection = &Child(*root, "Selection");
        g.colorPicker = &Child(*root, "ColorPicker");
        g.acclFiller = &Child(*root, "AccBar").AddComponent<engine::Image>();
        g.Healthfiller = &Child(*root, "HealthBar").AddComponent<engine::Image>();
        g.speedFiller = &Child(*root, "SpeedBar").AddComponent<engine::Image>();
        g.accText = &Child(*root, "AccText").AddComponent<engine::Text>();
        g.healthText = &Child(*root, "HealthText").AddComponent<engine::Text>();
        g.speedText = &Child(*root, "SpeedText").AddComponent<engine::Text>();
        engine.Tick(0.f);
    }
    void Open() {
        root->SetActive(true);
        engine.Tick(0.f);
    }
    void Close() {
        root->SetActive(false);
        engine.Tick(0.f);
    }
    // Reads the object's own switch and not its parents', so a control can count as shown while
    // the garage is closed. An empty handle counts as not shown.
    bool Shown(const engine::Handle<engine::GameObject>& o) const { return o && o->activeSelf(); }
    std::string PriceText() const { return garage->Prices->GetComponentInChildren<engine::Text>(true)->text(); }
    std::string BalanceText() const { return garage->EarnedCoins->GetComponentInChildren<engine::Text>(true)->text(); }
};
