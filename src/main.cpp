#include <iostream>
#include <string>
#include <vector>

#include "content/GameCommandLine.h"
#include "content/GameIdentity.h"
#include "content/GamePlayScene.h"
#include "content/GaragePreview.h"
#include "content/LoadingScene.h"
#include "content/MainMenuScene.h"
#include "content/SandboxScene.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/core/SceneManager.h"
#include "progress/Constant.h"

// Every screen of the game; the main menu opens unless --scene or --mode says otherwise.
static void RegisterScenes() {
    engine::SceneManager::RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
    engine::SceneManager::RegisterScene(Constant::LoadingScreen, &LoadingScene::Build);
    GamePlayScene::Register();
    engine::SceneManager::RegisterScene(SandboxScene::kName, &SandboxScene::Build);
    GaragePreview::RegisterScenes();
}

int main(int argc, char** argv) {
    engine::AppIdentity::Set(GameIdentity::Get());
    std::vector<std::string> args(argv, argv + argc);
    const std::string program = args.empty() ? engine::AppIdentity::Current().programName : args.front();
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::cout << engine::CommandLine::Usage(program) << GameCommandLine::Usage();
            return 0;
        }
    GameOptions options;
    std::string error;
    if (!GameCommandLine::Extract(args, options, error)) {
        std::cerr << program << ": " << error << "\n"
                  << engine::CommandLine::Usage(program) << GameCommandLine::Usage();
        return 2;
    }
    if (!GameCommandLine::LoadReplay(args, options, error)) {
        std::cerr << program << ": " << error << "\n";
        return 2;
    }
    // A recorded or replayed run steps by fixed frames in the window too.
    if (!options.record.empty() || options.recording) args.push_back("--fixed-step");
    std::string first = GameCommandLine::Apply(options);
    if (first.empty()) first = MainMenuScene::kName;
    return engine::App::Run(args, RegisterScenes, first);
}
