#include "content/GaragePreview.h"
#include "content/MainMenuScene.h"
#include "content/SandboxScene.h"
#include "platform/app/App.h"
#include "platform/core/SceneManager.h"

// Every screen the game has so far; the main menu opens unless --scene says otherwise.
static void RegisterScenes() {
    engine::SceneManager::RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
    engine::SceneManager::RegisterScene(SandboxScene::kName, &SandboxScene::Build);
    GaragePreview::RegisterScenes();
}

int main(int argc, char** argv) { return engine::App::Run(argc, argv, RegisterScenes, MainMenuScene::kName); }
