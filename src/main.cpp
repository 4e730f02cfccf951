#include "content/GameIdentity.h"
#include "content/SandboxScene.h"
#include "platform/app/App.h"
#include "platform/core/SceneManager.h"

// Every screen the game has so far; the first one opens unless --scene says otherwise.
static void RegisterScenes() { engine::SceneManager::RegisterScene(SandboxScene::kName, &SandboxScene::Build); }

int main(int argc, char** argv) {
    engine::AppIdentity::Set(GameIdentity::Get());
    return engine::App::Run(argc, argv, RegisterScenes, SandboxScene::kName);
}
