/*
 * Static helpers that pass small HUD actions on to the sound manager, analytics, game objects and
 * scene loading. Most look their target up on each call and do nothing when it is absent.
 */
#include "levelplay/HudActions.h"

#include "audio/SoundManager_Script.h"
#include "combat/RadarSystem.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/SceneManager.h"
#include "progress/Constant.h"
#include "services/CustomAnalytics.h"

using namespace engine;

void HudActions::Click() {
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
}

void HudActions::SendEvent(const std::string& event) { CustomAnalytics::logDesignEvent(event); }

void HudActions::Show(const Handle<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

void HudActions::ShowRadar(const GamePlayHud& hud, bool show) {
    if (GameObject* car = LevelLoader::Player())
        if (auto* r = car->GetComponent<RadarSystem>()) r->Show = show;
    Show(hud.radar, show);
}

void HudActions::LeaveTo(const std::string& scene) {
    // Stored before the loading screen is loaded, because that scene's name is the only thing
    // passed to LoadScene.
    if (!scene.empty()) Constant::CurrentScene = scene;
    SceneManager::LoadScene(Constant::LoadingScreen);
}
