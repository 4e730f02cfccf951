#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "audio/ClipLibrary.h"
#include "audio/SoundManager_Script.h"
#include "content/GameCommandLine.h"
#include "content/GameIdentity.h"
#include "content/GamePlayScene.h"
#include "content/GaragePreview.h"
#include "content/LoadingScene.h"
#include "content/MainMenuScene.h"
#include "content/SandboxScene.h"
#include "content/SkyPreview.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/core/SceneManager.h"
#include "progress/Constant.h"
#include "services/GraphicsSetting.h"

// Every screen of the game; the main menu opens unless --scene or --mode says otherwise.
// The stored settings are open by now, so the graphics setting is read here too.
static void RegisterScenes() {
    GraphicsSetting::Apply();
    engine::SceneManager::RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
    engine::SceneManager::RegisterScene(Constant::LoadingScreen, &LoadingScene::Build);
    GamePlayScene::Register();
    engine::SceneManager::RegisterScene(SandboxScene::kName, &SandboxScene::Build);
    GaragePreview::RegisterScenes();
    engine::SceneManager::RegisterScene(SkyPreview::kName, &SkyPreview::Build);
}

// Whether the program opens on a screen that plays at once (a level, the sandbox) rather
// than the main menu.
static bool OpensOnPlay(const std::vector<std::string>& args, const std::string& first) {
    engine::AppOptions options;
    std::string error;
    // A command line the app refuses opens no screen at all.
    if (!engine::CommandLine::Parse({args.begin() + (args.empty() ? 0 : 1), args.end()}, options, error)) return false;
    return (options.scene.empty() ? first : options.scene) != MainMenuScene::kName;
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
    if (!GameCommandLine::CheckOutputs(args, options, error) || !GameCommandLine::LoadReplay(args, options, error)) {
        std::cerr << program << ": " << error << "\n";
        return 2;
    }
    // A recorded or replayed run steps by fixed frames in the window too.
    if (!options.record.empty() || options.recording) args.push_back("--fixed-step");
    std::string first = GameCommandLine::Apply(options);
    if (first.empty()) first = MainMenuScene::kName;
    // Such a screen needs its sounds before its first frame: they are made (or read from the
    // cache) while the window opens.
    std::future<void> sounds;
    if (OpensOnPlay(args, first))
        sounds = std::async(std::launch::async, [] { ClipLibrary::Prepare(SoundManager_Script::PlayClipNames()); });
    const int code = engine::App::Run(args, RegisterScenes, first);
    if (sounds.valid()) sounds.wait();
    return code;
}
