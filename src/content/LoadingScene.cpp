/*
 * Builds the loading screen: a camera, a canvas with the title, bar and tip line, and a controller
 * object. Build only lays out and links these parts; the bar is handed to Loading, and the tip
 * label and texts to loadingHandler.
 */
#include "content/LoadingScene.h"

#include "content/UiKit.h"
#include "data/GameData.h"
#include "data/LoadingTips.h"
#include "menu/Loading.h"
#include "menu/loadingHandler.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

void LoadingScene::Build(Scene&) {
    // Render settings are static and outlive a scene, so the fog, ambient light and sky set by the
    // main menu's backdrop would carry over without this.
    RenderSettings::Reset();
    GameObject& camObject = GameObject::Create("Main Camera");
    auto& cam = camObject.AddComponent<Camera>();
    cam.backgroundColor({0.05f, 0.06f, 0.09f, 1.f});

    GameObject& canvasObject = GameObject::Create("LoadingCanvas");
    canvasObject.AddComponent<Canvas>().referenceResolution = {1920.f, 1080.f};
    RectTransform& back = UiKit::Fill(canvasObject, "Backdrop");
    UiKit::ImageOn(back, SpriteFactory::WhitePixel(), {0.07f, 0.08f, 0.12f, 1.f});
    UiKit::Label(canvasObject, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 180.f}, {1400.f, 160.f}, "KESTREL TRUCKS",
                 120, TextAnchor::MiddleCenter, UiKit::kGold);
    UiKit::Label(canvasObject, "Loading", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 40.f}, {800.f, 70.f}, "LOADING...", 52);
    RectTransform& frame =
        UiKit::Widget(canvasObject, "BarFrame", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -70.f}, {1000.f, 56.f});
    UiKit::Plate(frame, {0.f, 0.f, 0.f, 0.6f}, 14);
    RectTransform& barRt =
        UiKit::Widget(frame.gameObject(), "LoadingFiller", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {980.f, 38.f});
    Image& bar = UiKit::ImageOn(barRt, SpriteFactory::WhitePixel(), UiKit::kOrange);
    // The fill amount has an effect only on a filled image; at 0 the bar starts empty inside its
    // slightly larger frame.
    bar.type = Image::Type::Filled;
    bar.fillAmount(0.f);
    Text& tip = UiKit::Label(canvasObject, "Tip", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 120.f}, {1500.f, 120.f}, "", 40);

    GameObject& controller = GameObject::Create("Loading");
    auto& loading = controller.AddComponent<Loading>();
    loading.LoadingFiller = bar;
    auto& tips = controller.AddComponent<loadingHandler>();
    std::string error;
    tips.LoadingTexts = LoadingTips::Load(GameData::Path("tips.json"), error);
    // A failed load is only logged: the screen is still built, with whatever list Load returned.
    if (!error.empty()) Log::Error("LoadingScene: " + error);
    tips.loadingTextBar = tip;
}
