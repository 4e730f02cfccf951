#include "content/MainMenuScene.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "content/BonusBuilder.h"
#include "content/GarageBuilder.h"
#include "content/LongLivedServices.h"
#include "content/MenuWidgets.h"
#include "content/MeshObjects.h"
#include "content/SpriteCache.h"
#include "content/TruckFactory.h"
#include "menu/DayUnlock.h"
#include "menu/DeadlyLevelButtonController.h"
#include "menu/DeathRaceLevelButtonController.h"
#include "menu/FreeStyleLevelButtonController1.h"
#include "menu/LevelButtonController.h"
#include "menu/LevelCardStarsManager.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuData.h"
#include "menu/MenuNavigation.h"
#include "menu/MudRaceLevelButtonController.h"
#include "menu/StuntRaceLevelButtonController.h"
#include "menu/levelContainer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteAnimation.h"
#include "presentation/SpriteFactory.h"
#include "progress/TimeManagement.h"
#include "rewards/DailyNotification.h"
#include "services/AdmobBigBannerAd.h"
#include "services/ConsentScript.h"
#include "services/CrossPromotion.h"
#include "services/GoogleAdMobController.h"
#include "services/handleRateUs.h"

using namespace engine;
using W = MenuWidgets;

namespace {

// What the builders hand each other while the screen is put together.
struct Built {
    Handle<GameObject> play;
    Handle<GameObject> firstMode;
    Handle<GameObject> stayButton;
    Handle<GameObject> unlockDialog;
    Handle<Button> rateButton;
    std::vector<Handle<Kestrel::DayUnlock>> timeLocks;
};

// The padlock pictures are the costliest to draw and appear on seventy locks: draw them once.
std::shared_ptr<Texture> PadlockClosed() {
    return SpriteCache::Get("padlock", [] { return SpriteFactory::Padlock(128, false); });
}
std::shared_ptr<Texture> PadlockOpen() {
    return SpriteCache::Get("padlock open", [] { return SpriteFactory::Padlock(128, true); });
}

// Every handler reaches the controller through a handle, so a press after the screen is
// gone does nothing.
std::function<void()> Call(MainMenuScript& menu, void (MainMenuScript::*handler)()) {
    return [h = Handle<MainMenuScript>(menu), handler] {
        if (h) (h.get()->*handler)();
    };
}

// Headers sit below the strip the standard banner ad takes at the top of the screen.
constexpr float kHeaderDrop = 160.f;
// The grid scrolls to a tenth of its travel per level, so the first card needs room on its left.
constexpr float kGridPadding = 170.f;

const Vector4 kModeColors[Constant::kModeCount] = {
    {0.86f, 0.33f, 0.12f, 1.f}, {0.45f, 0.22f, 0.70f, 1.f}, {0.78f, 0.14f, 0.18f, 1.f},
    {0.12f, 0.52f, 0.82f, 1.f}, {0.50f, 0.34f, 0.16f, 1.f}, {0.14f, 0.62f, 0.36f, 1.f},
};

std::shared_ptr<Material> Lit(const Vector4& color) { return std::make_shared<Material>("Standard", color); }

GameObject& MeshObject(const char* name, std::shared_ptr<Mesh> mesh, const Vector4& color, const Vector3& position,
                       Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().localPosition(position);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(Lit(color));
    return go;
}

// Whatever lives for the whole run: made on the first visit only. Returns the sound
// player, new or kept from an earlier screen.
SoundManager_Script& BuildLongLivedServices() {
    if (!Kestrel::TimeManagement::instance)
        GameObject::Create("TimeManagement").AddComponent<Kestrel::TimeManagement>();
    return LongLivedServices::Ensure(LongLivedServices::Clips::Background);
}

// The backdrop behind the title: an arena floor under an evening sky with the player's
// truck parked in the light.
void BuildBackdrop(MainMenuScript& menu) {
    GameObject& background = GameObject::Create("mainBackground");
    MeshObject("Floor", MeshFactory::PlaneGrid(120.f, 120.f, 12, 12), {0.36f, 0.31f, 0.26f, 1.f}, Vector3(0.f),
               &background.transform())
        .AddComponent<BoxCollider>(Vector3(120.f, 1.f, 120.f))
        .center({0.f, -0.5f, 0.f});
    GameObject& sun = GameObject::Create("Sun", &background.transform());
    sun.transform().localEulerAngles({38.f, -140.f, 0.f});
    auto& light = sun.AddComponent<Light>(LightType::Directional);
    light.color({1.f, 0.86f, 0.7f, 1.f});
    light.intensity(1.15f);
    light.shadows(LightShadows::Hard);
    RenderSettings::ambientLight = {0.42f, 0.42f, 0.52f, 1.f};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.55f, 0.42f, 0.40f, 1.f};
    RenderSettings::fogStartDistance = 30.f;
    RenderSettings::fogEndDistance = 120.f;
    RenderSettings::skybox =
        MeshObjects::GradientSky({0.10f, 0.14f, 0.32f, 1.f}, {0.95f, 0.55f, 0.32f, 1.f}, {0.30f, 0.25f, 0.22f, 1.f});
    menu.mainBackground = &background;

    GameObject& stuff = GameObject::Create("mmStuff");
    GameObject& truck = TruckFactory::Build("MenuTruck", "Untagged", {2.2f, 0.3f, 0.f}, -35.f, kModeColors[0]);
    truck.transform().SetParent(&stuff.transform(), true);
    TruckFactory::Park(truck);
    const Vector4 drumColors[] = {{0.85f, 0.2f, 0.12f, 1.f}, {0.95f, 0.7f, 0.1f, 1.f}, {0.15f, 0.4f, 0.75f, 1.f}};
    const Vector3 drums[] = {{6.5f, 0.6f, 3.f}, {7.6f, 0.6f, 3.6f}, {7.f, 1.8f, 3.3f}, {-1.f, 0.6f, 5.f}};
    for (int i = 0; i < 4; ++i)
        MeshObject("Drum", MeshFactory::Drum(0.55f, 1.2f), drumColors[i % 3], drums[i], &stuff.transform());
    const Vector4 tyre{0.08f, 0.08f, 0.09f, 1.f};
    for (int i = 0; i < 3; ++i)
        MeshObject("Tyre", MeshFactory::Torus(0.9f, 0.35f), tyre, {-3.5f + i * 0.3f, 0.35f + i * 0.7f, 6.f},
                   &stuff.transform());
    menu.mmStuff = &stuff;
}

// A mode card's lock: a dark cover with the padlock (its first child, with the opening
// frames) and a caption; tapping it explains the lock.
GameObject& ModeLock(GameObject& card, const char* name, const std::string& caption, std::function<void()> onTap,
                     Text** captionOut = nullptr, float captionY = 60.f) {
    RectTransform& cover = W::Fill(card, name);
    W::Plate(cover, {0.03f, 0.04f, 0.08f, 0.78f});
    cover.gameObject().tag(MainMenuScript::kModeLockTag);
    RectTransform& padlockRt = W::Box(cover.gameObject(), "Padlock", {0.5f, 0.5f}, {0.f, 30.f}, {120.f, 120.f});
    Image& padlock = W::Picture(padlockRt, PadlockClosed());
    padlock.raycastTarget = false;
    auto& frames = padlockRt.gameObject().AddComponent<SpriteAnimation>();
    frames.sprites = {Sprite(PadlockClosed()), Sprite(PadlockOpen())};
    frames.enabled(false);
    Text& text = W::Label(cover.gameObject(), "Caption", {0.5f, 0.f}, {0.f, captionY}, {380.f, 80.f}, caption, 30);
    if (captionOut) *captionOut = &text;
    auto& tap = cover.gameObject().AddComponent<Button>();
    tap.selectedColor = Vector4(1.f);
    if (onTap) tap.onClick.Subscribe(std::move(onTap));
    return cover.gameObject();
}

GameObject& Toast(GameObject& parent, const char* name, const std::string& text) {
    RectTransform& rt = W::Box(parent, name, {0.5f, 0.f}, {0.f, 90.f}, {1100.f, 90.f});
    W::Plate(rt, {0.f, 0.f, 0.f, 0.82f}).raycastTarget = false;
    W::Label(rt.gameObject(), "Text", {0.5f, 0.5f}, {0.f, 0.f}, {1060.f, 80.f}, text, 34, TextAnchor::MiddleCenter,
             W::kGold);
    rt.gameObject().SetActive(false);
    return rt.gameObject();
}

void BuildTitle(MainMenuScript& menu, const MenuData& data, GameObject& canvas, Built& built) {
    W::Label(canvas, "Title", {0.f, 1.f}, {560.f, -kHeaderDrop - 20.f}, {1000.f, 120.f}, data.title, 104,
             TextAnchor::MiddleLeft, W::kGold);
    W::Label(canvas, "Tagline", {0.f, 1.f}, {560.f, -kHeaderDrop - 105.f}, {1000.f, 50.f}, data.tagline, 38,
             TextAnchor::MiddleLeft);

    // Balance pill, top right; "+" opens the coins panel.
    RectTransform& pill = W::Box(canvas, "CoinsPill", {1.f, 1.f}, {-250.f, -kHeaderDrop}, {400.f, 96.f});
    W::Plate(pill, {0.f, 0.f, 0.f, 0.6f});
    W::Picture(W::Box(pill.gameObject(), "Coin", {0.f, 0.5f}, {56.f, 0.f}, {76.f, 76.f}), W::CoinPicture(96))
        .raycastTarget = false;
    menu.CoinsText = &W::Label(pill.gameObject(), "CoinsText", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 70.f}, "0", 46,
                               TextAnchor::MiddleCenter, W::kGold);
    menu.PlayerCoinsMainmenu = menu.CoinsText;
    W::TextButton(pill.gameObject(), "AddCoins", {1.f, 0.5f}, {-50.f, 0.f}, {76.f, 76.f}, W::kGreen, "+", 56,
                  [h = Handle<MainMenuScript>(menu)] {
                      if (h) h->ShowStore(true);
                  });

    // Hourly bonus button under the balance; the bonus writes its face and countdown.
    RectTransform& hourly =
        W::Box(canvas, "HourlyBonusButton", {1.f, 1.f}, {-120.f, -kHeaderDrop - 150.f}, {150.f, 150.f});
    menu.hourlyBonusAvailable = Sprite(W::Disc(W::kGold));
    menu.hourlyBonusUnAvailable = Sprite(W::Disc(W::kPanelLight));
    Image& hourlyFace = W::Picture(hourly, W::Disc(W::kPanelLight));
    menu.hourlyBonusImageComponent = &hourlyFace;
    W::Picture(W::Box(hourly.gameObject(), "Gift", {0.5f, 0.5f}, {0.f, 8.f}, {80.f, 80.f}), W::CoinPicture(96))
        .raycastTarget = false;
    menu.hourlyBonusTimer = &W::Label(hourly.gameObject(), "Timer", {0.5f, 0.f}, {0.f, -24.f}, {220.f, 44.f}, "BONUS",
                                      30, TextAnchor::MiddleCenter);
    hourly.gameObject().AddComponent<Button>().onClick.Subscribe(Call(menu, &MainMenuScript::GiveHourlyBonus));

    // Big actions bottom right.
    Button& play = W::TextButton(canvas, "Play", {1.f, 0.f}, {-290.f, 150.f}, {460.f, 160.f}, W::kAccent, "PLAY", 84,
                                 Call(menu, &MainMenuScript::Play));
    W::TextButton(canvas, "Garage", {1.f, 0.f}, {-680.f, 140.f}, {280.f, 120.f}, W::kPanelLight, "GARAGE", 44,
                  Call(menu, &MainMenuScript::LoadVehicleSelection));

    // Small round actions bottom left.
    struct Small {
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
    float x = 100.f;
    for (const Small& s : smalls) {
        Button& small =
            W::IconButton(canvas, s.name, {0.f, 0.f}, {x, 100.f}, 120.f, W::kPanelLight, s.icon, Call(menu, s.handler));
        if (s.handler == &MainMenuScript::RateUsPressed) built.rateButton = &small;
        x += 145.f;
    }

    // Cross-promotion banner above them.
    RectTransform& banner = W::Box(canvas, "CrossPromotion", {0.f, 0.f}, {60.f, 200.f}, {400.f, 150.f}, {0.f, 0.f});
    Image& bannerImage = W::Picture(banner, nullptr);
    bannerImage.preserveAspect = false;
    auto& promo = banner.gameObject().AddComponent<CrossPromotion>();
    promo.imageComponent = &bannerImage;
    for (const MenuData::Promotion& p : data.promotions) {
        auto picture = SpriteCache::Get("banner " + p.name, [&] { return W::Banner(p.color, 400, 150); });
        promo.crossGames.push_back(CrossGame{p.link, p.analytics, Sprite(picture)});
    }
    W::Label(banner.gameObject(), "Caption", {0.5f, 0.5f}, {0.f, 0.f}, {380.f, 130.f}, "MORE GAMES", 40);
    banner.gameObject().AddComponent<Button>().onClick.Subscribe([h = Handle<CrossPromotion>(promo)] {
        if (h) h->GenerateImpression();
    });
    built.play = &play.gameObject();
}

void BuildModeSelection(MainMenuScript& menu, const MenuData& data, GameObject& panel, Built& built) {
    RectTransform& band = W::Box(panel, "Header", {0.5f, 1.f}, {0.f, -kHeaderDrop}, {900.f, 110.f});
    W::Plate(band, W::kPanel).raycastTarget = false;
    W::Label(band.gameObject(), "Title", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 100.f}, "SELECT MODE", 68);
    W::IconButton(panel, "Back", {0.f, 1.f}, {100.f, -kHeaderDrop}, 120.f, W::kPanelLight, W::BackArrow(),
                  [h = Handle<MainMenuScript>(menu)] {
                      if (!h) return;
                      if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
                      h->BackToMainMenu();
                  });

    void (MainMenuScript::*handlers[Constant::kModeCount])() = {
        &MainMenuScript::SingleMode,    &MainMenuScript::DeadlyMode,  &MainMenuScript::DeathRaceMode,
        &MainMenuScript::StuntRaceMode, &MainMenuScript::MudRaceMode, &MainMenuScript::FreeStyleMode};
    const Vector2 size{420.f, 320.f};
    for (int m = 0; m < Constant::kModeCount; ++m) {
        const float x = (static_cast<float>(m % 3) - 1.f) * 450.f;
        const float y = m < 3 ? 100.f : -250.f;
        RectTransform& card = W::Box(panel, ("Mode" + std::to_string(m)).c_str(), {0.5f, 0.5f}, {x, y}, size);
        Image& face = W::Plate(card, kModeColors[m]);
        RectTransform& art = W::Box(card.gameObject(), "Art", {0.5f, 1.f}, {0.f, -100.f}, {size.x - 36.f, 164.f});
        auto hazard = SpriteCache::Get("stripes " + std::to_string(m), [&] { return W::Stripes(kModeColors[m]); });
        Image& stripes = W::Picture(art, hazard);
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
        button.onClick.Subscribe(Call(menu, handlers[m]));
        if (m == 0) built.firstMode = &card.gameObject();

        switch (m) {
            case 1:
                // The deadly mode opens from the start: its lock is built but put away.
                menu.deadlyLocked =
                    &ModeLock(card.gameObject(), "deadlyLocked", "LOCKED", Call(menu, &MainMenuScript::LockedMessage));
                menu.deadlyLocked->SetActive(false);
                break;
            case 2:
                button.interactable(false);
                menu.deathraceLocked = &ModeLock(card.gameObject(), "deathraceLocked", "ARENA LEVEL 5",
                                                 Call(menu, &MainMenuScript::DeathRacemessage));
                break;
            case 3:
                button.interactable(false);
                menu.stuntraceLocked = &ModeLock(card.gameObject(), "stuntraceLocked", "9 LEVELS OPEN",
                                                 Call(menu, &MainMenuScript::StuntRacemessage));
                break;
            case 4: {
                button.interactable(false);
                Text* timer = nullptr;
                GameObject& lock = ModeLock(card.gameObject(), "mudRaceLocked", "UNLOCKS IN", {}, &timer);
                auto& day = lock.AddComponent<Kestrel::DayUnlock>();
                day.mudLock = true;
                day.timerText = timer;
                menu.mudRaceLocked = &lock;
                built.timeLocks.push_back(&day);
                break;
            }
            case 5: {
                button.interactable(false);
                // Two ways in: twelve open levels, or fifteen minutes after the first visit.
                menu.FreeStyleLocked = &ModeLock(card.gameObject(), "FreeStyleLocked", "OR 12 LEVELS OPEN",
                                                 Call(menu, &MainMenuScript::FreeStylemessage), nullptr, 28.f);
                Text* timer = nullptr;
                GameObject& lock = ModeLock(card.gameObject(), "FreeStyleLockedButton", "UNLOCKS IN", {}, &timer, 88.f);
                // The time lock lets taps through to the progress lock's message under it.
                lock.GetComponent<Button>()->enabled(false);
                lock.GetComponent<Image>()->color({0.f, 0.f, 0.f, 0.f});
                lock.GetComponent<Image>()->raycastTarget = false;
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
    menu.lockedToast = &Toast(panel, "lockedToast", data.lockedMessage);
    menu.deathRaceToast = &Toast(panel, "deathRaceToast", data.deathRaceMessage);
    menu.stuntRaceToast = &Toast(panel, "stuntRaceToast", data.stuntRaceMessage);
    menu.freeStyleToast = &Toast(panel, "freeStyleToast", data.freeStyleMessage);
}

template <class ButtonType>
LevelButtonBase& LevelCard(MainMenuScript& menu, GameObject& content, int level, bool startsDirectly) {
    const float width = 240.f, height = 300.f;
    RectTransform& card =
        W::Box(content, ("Level" + std::to_string(level)).c_str(), {0.f, 0.5f},
               {kGridPadding + width * 0.5f + static_cast<float>(level - 1) * (width + 30.f), 0.f}, {width, height});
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
    RectTransform& row = W::Box(card.gameObject(), "Stars", {0.5f, 0.f}, {0.f, 50.f}, {200.f, 60.f});
    auto& starsManager = row.gameObject().AddComponent<LevelCardStarsManager>();
    for (int s = 0; s < 3; ++s) {
        RectTransform& star = W::Box(row.gameObject(), "Star", {0.5f, 0.5f}, {(s - 1) * 64.f, 0.f}, {58.f, 58.f});
        W::Picture(star, fullStar).raycastTarget = false;
        starsManager.stars.push_back(&star.gameObject());
    }
    row.gameObject().SetActive(false);

    RectTransform& cover = W::Fill(card.gameObject(), "Lock");
    W::Plate(cover, {0.03f, 0.04f, 0.08f, 0.72f}).raycastTarget = false;
    RectTransform& padlockRt = W::Box(cover.gameObject(), "locked", {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
    W::Picture(padlockRt, PadlockClosed()).raycastTarget = false;
    auto& padlock = padlockRt.gameObject().AddComponent<SpriteAnimation>();
    padlock.sprites = {Sprite(PadlockClosed()), Sprite(PadlockOpen())};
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
    button.onClick.Subscribe([h = Handle<LevelButtonBase>(controller)] {
        if (h) h->OnPlayPressed();
    });
    return controller;
}

template <class ButtonType>
GameObject& Episode(MainMenuScript& menu, const MenuData& data, GameObject& panel, int mode, bool startsDirectly) {
    RectTransform& episode = W::Fill(panel, ("Episode" + std::to_string(mode)).c_str());
    RectTransform& band = W::Box(episode.gameObject(), "Header", {0.5f, 1.f}, {0.f, -kHeaderDrop}, {900.f, 110.f});
    W::Plate(band, kModeColors[mode]).raycastTarget = false;
    W::Label(band.gameObject(), "Title", {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 100.f}, data.modes[mode].name, 64);

    RectTransform& view = W::Box(episode.gameObject(), "Scroll", {0.5f, 0.5f}, {0.f, -10.f}, {1360.f, 380.f});
    W::Plate(view, {0.f, 0.f, 0.f, 0.35f});
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.vertical = false;
    GameObject& contentObject = view.gameObject().CreateChild("Content");
    auto& content = contentObject.AddComponent<RectTransform>();
    content.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content.pivot({0.f, 0.5f});
    content.sizeDelta({kGridPadding * 2.f + 10.f * 270.f - 30.f, 0.f});
    content.anchoredPosition({0.f, 0.f});
    scroll.content = &content;
    auto& container = contentObject.AddComponent<levelContainer>();
    container.scroller = &scroll;
    for (int level = 1; level <= levelContainer::kButtons; ++level)
        LevelCard<ButtonType>(menu, contentObject, level, startsDirectly);
    if (mode == 0) menu.AllLevels = &container;

    Button& video =
        W::TextButton(episode.gameObject(), "WatchVideoNextLevel", {0.5f, 0.f}, {0.f, 130.f}, {640.f, 110.f}, W::kGreen,
                      "WATCH A VIDEO: OPEN THE NEXT LEVEL", 34, [h = Handle<MainMenuScript>(menu), mode] {
                          if (h) h->WatchVideoForNextLevel(mode);
                      });
    if (mode == 0) menu.UnlockLevelWatchVideoButton = &video.gameObject();
    episode.gameObject().SetActive(false);
    return episode.gameObject();
}

void BuildLevelSelection(MainMenuScript& menu, const MenuData& data, GameObject& panel, bool startsDirectly) {
    menu.episodes = {&Episode<LevelButtonController>(menu, data, panel, 0, startsDirectly),
                     &Episode<DeadlyLevelButtonController>(menu, data, panel, 1, startsDirectly),
                     &Episode<DeathRaceLevelButtonController>(menu, data, panel, 2, startsDirectly),
                     &Episode<StuntRaceLevelButtonController>(menu, data, panel, 3, startsDirectly),
                     &Episode<MudRaceLevelButtonController>(menu, data, panel, 4, startsDirectly),
                     &Episode<FreeStyleLevelButtonController1>(menu, data, panel, 5, startsDirectly)};
    W::IconButton(panel, "Back", {0.f, 1.f}, {100.f, -kHeaderDrop}, 120.f, W::kPanelLight, W::BackArrow(),
                  Call(menu, &MainMenuScript::BackToModes));
}

void BuildStore(MainMenuScript& menu, GameObject& canvas) {
    GameObject* panel = nullptr;
    GameObject& store = W::Dialog(canvas, "store", {900.f, 560.f}, "COINS", &panel);
    W::Picture(W::Box(*panel, "Coin", {0.5f, 0.5f}, {-150.f, 60.f}, {120.f, 120.f}), W::CoinPicture(128))
        .raycastTarget = false;
    menu.StoreCash = &W::Label(*panel, "StoreCash", {0.5f, 0.5f}, {60.f, 60.f}, {320.f, 100.f}, "0", 80,
                               TextAnchor::MiddleLeft, W::kGold);
    W::TextButton(*panel, "WatchVideo", {0.5f, 0.f}, {-150.f, 100.f}, {460.f, 120.f}, W::kGreen, "WATCH A VIDEO  +1000",
                  38, Call(menu, &MainMenuScript::showRewardedVideo));
    W::TextButton(*panel, "Close", {0.5f, 0.f}, {240.f, 100.f}, {240.f, 120.f}, W::kRed, "CLOSE", 40,
                  [h = Handle<MainMenuScript>(menu)] {
                      if (h) h->ShowStore(false);
                  });
    // A shower of coins over the panel after a rewarded top-up.
    RectTransform& shower = W::Fill(store, "cashAnimation");
    auto coin = W::CoinPicture(96);
    for (int i = 0; i < 14; ++i) {
        const float x = -520.f + static_cast<float>((i * 149) % 1040);
        const float y = -300.f + static_cast<float>((i * 211) % 600);
        W::Picture(W::Box(shower.gameObject(), "Coin", {0.5f, 0.5f}, {x, y}, {84.f, 84.f}), coin).raycastTarget = false;
    }
    shower.gameObject().SetActive(false);
    menu.store = &store;
    menu.cashAnimation = &shower.gameObject();
}

void Switch(MainMenuScript& menu, GameObject& panel, const char* name, float y, const char* caption,
            SpriteFactory::Icon onIcon, SpriteFactory::Icon offIcon, void (MainMenuScript::*handler)(),
            Handle<GameObject>& on, Handle<GameObject>& off) {
    W::Label(panel, caption, {0.5f, 0.5f}, {-140.f, y}, {360.f, 80.f}, caption, 48, TextAnchor::MiddleLeft);
    Button& button =
        W::IconButton(panel, name, {0.5f, 0.5f}, {200.f, y}, 130.f, W::kPanelLight, nullptr, Call(menu, handler));
    RectTransform& onRt = W::Box(button.gameObject(), "ON", {0.5f, 0.5f}, {0.f, 0.f}, {130.f, 130.f});
    W::Picture(onRt, W::Disc(W::kGreen)).raycastTarget = false;
    W::Picture(W::Box(onRt.gameObject(), "Icon", {0.5f, 0.5f}, {0.f, 0.f}, {72.f, 72.f}), W::IconPicture(onIcon))
        .raycastTarget = false;
    RectTransform& offRt = W::Box(button.gameObject(), "OFF", {0.5f, 0.5f}, {0.f, 0.f}, {130.f, 130.f});
    W::Picture(offRt, W::Disc(W::kRed)).raycastTarget = false;
    W::Picture(W::Box(offRt.gameObject(), "Icon", {0.5f, 0.5f}, {0.f, 0.f}, {72.f, 72.f}), W::IconPicture(offIcon))
        .raycastTarget = false;
    offRt.gameObject().SetActive(false);
    on = &onRt.gameObject();
    off = &offRt.gameObject();
}

void BuildSettingsAndRating(MainMenuScript& menu, const MenuData& data, GameObject& canvas, const Built& built) {
    RectTransform& bg = W::Fill(canvas, "SettingBG");
    auto& dim = bg.gameObject().AddComponent<Image>();
    dim.sprite(Sprite(SpriteFactory::WhitePixel()));
    dim.color(W::kDim);
    bg.gameObject().SetActive(false);
    menu.SettingBG = &bg.gameObject();

    RectTransform& setting = W::Box(canvas, "Setting", {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 600.f});
    W::Plate(setting, W::kPanel);
    RectTransform& band = W::Box(setting.gameObject(), "TitleBand", {0.5f, 1.f}, {0.f, -50.f}, {720.f, 80.f});
    W::Plate(band, W::kAccent).raycastTarget = false;
    W::Label(band.gameObject(), "Title", {0.5f, 0.5f}, {0.f, 0.f}, {680.f, 70.f}, "SETTINGS", 48);
    Handle<GameObject> soundOn, soundOff, musicOn, musicOff;
    Switch(menu, setting.gameObject(), "SoundSwitch", 90.f, "SOUND", SpriteFactory::Icon::Sound,
           SpriteFactory::Icon::SoundOff, &MainMenuScript::OnSoundPressed, soundOn, soundOff);
    Switch(menu, setting.gameObject(), "MusicSwitch", -80.f, "MUSIC", SpriteFactory::Icon::Music,
           SpriteFactory::Icon::SoundOff, &MainMenuScript::OnMusicPressed, musicOn, musicOff);
    menu.SoundON = soundOn;
    menu.SoundOff = soundOff;
    menu.MusicON = musicOn;
    menu.MusicOFF = musicOff;
    W::TextButton(setting.gameObject(), "Close", {0.5f, 0.f}, {0.f, 80.f}, {300.f, 100.f}, W::kRed, "CLOSE", 40,
                  Call(menu, &MainMenuScript::OnSettingBackPressed));
    setting.gameObject().SetActive(false);
    menu.Setting = &setting.gameObject();

    // The rating dialog.
    RectTransform& rate = W::Box(canvas, "rateUs", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 560.f});
    W::Plate(rate, W::kPanel);
    auto& rating = rate.gameObject().AddComponent<handleRateUs>();
    rating.RateUsDialog = &rate.gameObject();
    rating.RateUsButton = built.rateButton;
    handleRateUs::ApplyStoredRating(built.rateButton.get());
    rating.ClickedStar = Sprite(W::StarPicture(96, true));
    rating.UnclickedStar = Sprite(W::StarPicture(96, false, {1.f, 1.f, 1.f, 0.7f}));
    RectTransform& box = W::Fill(rate.gameObject(), "RateUsBox");
    W::Label(box.gameObject(), "Question", {0.5f, 1.f}, {0.f, -80.f}, {820.f, 80.f}, data.rateQuestion, 46);
    RectTransform& stars = W::Box(box.gameObject(), "Stars", {0.5f, 0.5f}, {0.f, 30.f}, {700.f, 130.f});
    for (int i = 1; i <= handleRateUs::kStars; ++i) {
        RectTransform& star = W::Box(stars.gameObject(), "Star", {0.5f, 0.5f}, {(i - 3) * 135.f, 0.f}, {120.f, 120.f});
        W::Picture(star, W::StarPicture(96, false, {1.f, 1.f, 1.f, 0.7f}));
        star.gameObject().AddComponent<Button>().onClick.Subscribe([h = Handle<handleRateUs>(rating), i] {
            if (h) h->starClicked(i);
        });
    }
    Button& submit = W::TextButton(box.gameObject(), "Submit", {0.5f, 0.f}, {-170.f, 90.f}, {300.f, 100.f}, W::kGreen,
                                   "SUBMIT", 40, [h = Handle<handleRateUs>(rating)] {
                                       if (h) h->RateUsSubmit();
                                   });
    submit.gameObject().SetActive(false);
    Button& later = W::TextButton(box.gameObject(), "NotNow", {0.5f, 0.f}, {170.f, 90.f}, {300.f, 100.f},
                                  W::kPanelLight, "NOT NOW", 40, Call(menu, &MainMenuScript::RateUsLater));
    RectTransform& thanks = W::Fill(rate.gameObject(), "ThanksBox");
    W::Label(thanks.gameObject(), "Thanks", {0.5f, 0.5f}, {0.f, 60.f}, {820.f, 100.f}, "THANK YOU!", 64,
             TextAnchor::MiddleCenter, W::kGold);
    W::TextButton(thanks.gameObject(), "Close", {0.5f, 0.f}, {0.f, 90.f}, {300.f, 100.f}, W::kPanelLight, "CLOSE", 40,
                  Call(menu, &MainMenuScript::CloseRateDialog));
    thanks.gameObject().SetActive(false);
    rating.Stars = &stars.gameObject();
    rating.RateUsBox = &box.gameObject();
    rating.ThanksBox = &thanks.gameObject();
    rating.SubmitButton = &submit.gameObject();
    rating.NotNowButton = &later.gameObject();
    rate.gameObject().SetActive(false);
    menu.rateUs = &rate.gameObject();
}

void BuildExitAndUnlockDialogs(MainMenuScript& menu, const MenuData& data, GameObject& canvas, Built& built) {
    GameObject* panel = nullptr;
    GameObject& exit = W::Dialog(canvas, "Exit_dialog", {860.f, 480.f}, "EXIT", &panel);
    W::Label(*panel, "Question", {0.5f, 0.5f}, {0.f, 30.f}, {780.f, 120.f}, data.exitQuestion, 50);
    Button& stay = W::TextButton(*panel, "No", {0.5f, 0.f}, {-170.f, 90.f}, {300.f, 110.f}, W::kGreen, "NO", 48,
                                 Call(menu, &MainMenuScript::CancelExit));
    W::TextButton(*panel, "Yes", {0.5f, 0.f}, {170.f, 90.f}, {300.f, 110.f}, W::kRed, "YES", 48,
                  Call(menu, &MainMenuScript::application_quit));
    menu.Exit_dialog = &exit;
    built.stayButton = &stay.gameObject();

    GameObject* unlockPanel = nullptr;
    GameObject& unlocked = W::Dialog(canvas, "MudUnlockDialog", {860.f, 440.f}, "NEW MODE", &unlockPanel);
    W::Label(*unlockPanel, "Text", {0.5f, 0.5f}, {0.f, 30.f}, {780.f, 120.f}, data.timeUnlockedMessage, 54,
             TextAnchor::MiddleCenter, W::kGold);
    W::TextButton(*unlockPanel, "Ok", {0.5f, 0.f}, {0.f, 90.f}, {300.f, 110.f}, W::kGreen, "OK", 48,
                  [d = Handle<GameObject>(unlocked)] {
                      if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
                      if (d) d->SetActive(false);
                  });
    for (auto& lock : built.timeLocks)
        if (lock) lock->MudUnlockDialog = &unlocked;
    built.unlockDialog = &unlocked;
}

GameObject& BuildConsent(const MenuData& data, GameObject& canvas, GameObject& dailyReward) {
    RectTransform& holder = W::Fill(canvas, "Consent");
    auto& consent = holder.gameObject().AddComponent<ConsentScript>();
    consent.PrivacyPolicyLink = data.privacyPolicyUrl;
    consent.TermConditionsLink = data.termsUrl;
    consent.DailyReward = &dailyReward;
    GameObject* panel = nullptr;
    GameObject& dialog = W::Dialog(holder.gameObject(), "ConsentDialog", {1100.f, 620.f}, "YOUR PRIVACY", &panel);
    W::Label(*panel, "Text", {0.5f, 0.5f}, {0.f, 60.f}, {1000.f, 220.f}, data.consentText, 40);
    const Handle<ConsentScript> h(consent);
    W::TextButton(*panel, "Yes", {0.5f, 0.f}, {-220.f, 150.f}, {380.f, 110.f}, W::kGreen, "YES, AGREE", 42, [h] {
        if (h) h->Yes();
    });
    W::TextButton(*panel, "No", {0.5f, 0.f}, {220.f, 150.f}, {380.f, 110.f}, W::kPanelLight, "NO, THANKS", 42, [h] {
        if (h) h->No();
    });
    W::TextButton(*panel, "Privacy", {0.5f, 0.f}, {-160.f, 50.f}, {300.f, 64.f}, W::kPanel, "Privacy policy", 30, [h] {
        if (h) h->openPrivacyPolicy();
    });
    W::TextButton(*panel, "Terms", {0.5f, 0.f}, {160.f, 50.f}, {300.f, 64.f}, W::kPanel, "Terms", 30, [h] {
        if (h) h->openTermPolicy();
    });
    return dialog;
}

}  // namespace

void MainMenuScene::Build(Scene&) {
    const MenuData data = MenuData::Load(MenuData::DefaultPath());
    Built built;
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
    garageCamera.depth(1.f);
    garageCamera.enabled(false);
    BuildBackdrop(menu);

    GameObject& title = W::RootCanvas("menuCanvas", 0);
    menu.menuCanvas = &title;
    BuildTitle(menu, data, title, built);
    GameObject& modes = W::RootCanvas("ModeSelection", 1, false);
    menu.ModeSelection = &modes;
    BuildModeSelection(menu, data, modes, built);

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
    BuildStore(menu, dialogs);
    BuildSettingsAndRating(menu, data, dialogs, built);
    GameObject& bonusLayer = W::RootCanvas("BonusDialogs", 25);
    GameObject& dailyReward = W::Fill(bonusLayer, "DailyReward").gameObject();
    dailyReward.SetActive(false);
    GameObject& hourlyDialog = W::Fill(bonusLayer, "hourlyBonusDialog").gameObject();
    hourlyDialog.SetActive(false);
    menu.hourlyBonusDialog = &hourlyDialog;
    GameObject& topDialogs = W::RootCanvas("TopDialogs", 30);
    BuildExitAndUnlockDialogs(menu, data, topDialogs, built);
    GameObject& consentDialog = BuildConsent(data, topDialogs, dailyReward);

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
    content::BuildGarage(garage);

    content::BonusSlots bonus;
    bonus.menu = &menu;
    bonus.dialogLayer = &bonusLayer;
    bonus.dialogCanvas = bonusLayer.GetComponent<Canvas>();
    bonus.DailyReward = &dailyReward;
    bonus.hourlyBonusDialog = &hourlyDialog;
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
    BuildLevelSelection(menu, data, levels, noGarage);

    // The back key closes these first, topmost first; the bonus dialogs put theirs in already
    // (the reward over the ladder first).
    const std::vector<Handle<GameObject>> own = {built.unlockDialog, menu.rateUs, menu.Setting, menu.store,
                                                 &hourlyDialog};
    menu.backClosable.insert(menu.backClosable.begin() + (menu.backClosable.empty() ? 0 : 1), own.begin(), own.end());

    // Keyboard and gamepad focus, over every canvas.
    W::FocusLayer(40).scopes = {{&consentDialog, {}},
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
