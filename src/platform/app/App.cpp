/*
 * Takes the program from its command line to its exit code. Run checks the options, keeps them for
 * the later steps, installs the stores and hands over to a headless or a windowed loop. Both loops
 * attach the services to an engine, open the first scene and then repeat input, services and
 * engine tick in that order; the windowed one also draws. Exit code 2 stands for a refused command
 * line or a first scene that did not open, 1 for a failure of the font, window, renderer or
 * screenshot.
 */
#include "platform/app/App.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "platform/app/AppServices.h"
#include "platform/app/FrameStats.h"
#include "platform/app/InputScript.h"
#include "platform/app/ScreenChangeFilter.h"
#include "platform/app/StartupTimer.h"
#include "platform/app/Window.h"
#include "platform/core/AppIdentity.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/Device.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/OutputFile.h"

namespace engine {

namespace {

// A signal handler may do very little, so it only sets this flag, of the type the language allows
// for it. The loops see it through ShouldQuit once per frame.
volatile std::sig_atomic_t gSignalled = 0;
void OnSignal(int) { gSignalled = 1; }

// Seconds of CPU the calling thread has used.
double ThreadCpuSeconds() {
    // Time spent asleep or waiting is not counted. 2 s and 500000000 ns give 2.5; if the call
    // fails, the zeroed value gives 0.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// "/usr/bin/game" becomes "game"; a name without a slash is returned whole.
std::string ProgramName(const std::string& argv0) {
    const auto slash = argv0.find_last_of('/');
    return slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
}

}  // namespace

std::string App::fontPath() {
    // A variable that is set but empty counts as unset. Whether the file exists is checked in
    // RunWindowed.
    if (const char* env = std::getenv("KT_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

int App::Run(int argc, char** argv, const std::function<void()>& registerScenes, const std::string& defaultScene) {
    std::vector<std::string> args;
    // Element 0 has to be the program name even when argc is 0, because the other Run skips it
    // before parsing.
    args.emplace_back(argc > 0 ? argv[0] : AppIdentity::Current().programName);
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Run(args, registerScenes, defaultScene);
}

int App::Run(const std::vector<std::string>& args, const std::function<void()>& registerScenes,
             const std::string& defaultScene) {
    const std::string program = ProgramName(args.empty() ? AppIdentity::Current().programName : args[0]);
    AppOptions options;
    std::string error;
    // An empty list has no name to skip, and stepping past its end would be invalid.
    if (!CommandLine::Parse({args.begin() + (args.empty() ? 0 : 1), args.end()}, options, error)) {
        std::cerr << program << ": " << error << "\n" << CommandLine::Usage(program);
        return 2;
    }
    if (options.help) {
        std::cout << CommandLine::Usage(program);
        return 0;
    }
    // Checked before any store is installed or window opened, so a refused path ends the run
    // early. Without a data directory there is nothing to compare the path with.
    if (!options.screenshot.empty())
        if (const auto dataDir = DataDirectory::Locate(options.dataDir)) {
            const std::string refusal = OutputFile::Refusal(options.screenshot, *dataDir);
            if (!refusal.empty()) {
                std::cerr << program << ": --screenshot refused: " << refusal << "\n";
                return 2;
            }
        }
    // The level asked for holds for this run only (tests run the app many times over).
    struct LevelScope {
        // Read before the option below changes the level, and put back by the destructor on
        // whichever return leaves Run.
        LogLevel previous = Log::MinimumLevel();
        ~LevelScope() { Log::SetMinimumLevel(previous); }
    } levelScope;
    if (options.logLevel) Log::SetMinimumLevel(*options.logLevel);
    if (options.scene.empty()) options.scene = defaultScene;
    options_ = options;
    registerScenes_ = registerScenes;
    // A quit or signal left from an earlier run in the same process would otherwise end this one
    // before its first frame.
    quit_ = false;
    gSignalled = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (options.deviceMemory) Device::systemMemoryOverride(*options.deviceMemory);
    RenderQuality::Override(options.quality);
    DeviceActions::ResetCounters();
    // Declared here so that it outlives the engine, which is local to the loop functions.
    AppServices services;
    services.InstallStores(options);
    return options.headless ? RunHeadless(services) : RunWindowed(services);
}

bool App::ShouldQuit() { return quit_ || gSignalled || DeviceActions::quitRequested(); }

// The random state and input are reset before scenes are registered and built, so building starts
// from a known state. Without a seed option the seed is 1, which repeats the same sequence.
bool App::OpenFirstScene(Engine& engine) {
    Random::InitState(options_.seed.value_or(1u));
    Input::Reset();
    if (registerScenes_) registerScenes_();
    if (!engine.HasScene(options_.scene)) {
        Log::Error("App: there is no scene named '" + options_.scene + "'");
        return false;
    }
    return engine.LoadScene(options_.scene);
}

// Needs neither window nor font; the screen size comes from the options, with a fixed 96 dpi.
int App::RunHeadless(AppServices& services) {
    StartupTimer startup;
    Device::SetScreen(options_.width, options_.height, 96.f);
    Engine engine;
    services.Attach(engine, true);
    startup.Mark("audio device and services");
    if (!OpenFirstScene(engine)) {
        // Each way out after Attach goes through Detach while the engine still exists.
        services.Detach();
        return 2;
    }
    startup.Mark("scene build");
    Log::Info("App: headless, scene '" + options_.scene + "'");
    InputScript script;
    std::string scriptError;
    InputScript::Parse(options_.input, script, scriptError);
    // Headless frames are fixed, so a run is the same on every machine.
    for (int frame = 0;; ++frame) {
        // A negative count means no limit, and 0 ends the run before the first tick. If a time
        // limit is given too, whichever is reached first ends the run.
        if (options_.frames >= 0 && frame >= options_.frames) break;
        if (options_.after >= 0.f && Time::realtimeAsDouble() >= options_.after) break;
        if (ShouldQuit()) break;
        Input::BeginFrame();
        // Scripted input goes in after BeginFrame and before the tick, so the scene sees it in the
        // same frame.
        script.Apply(Time::realtimeAsDouble());
        services.BeginFrame(options_.width, options_.height, 96.f);
        engine.Tick(kFixedFrameSeconds);
        if (frame == 0) startup.Mark("first frame");
    }
    services.Detach();
    return 0;
}

int App::RunWindowed(AppServices& services) {
    StartupTimer startup;
    if (!std::filesystem::exists(fontPath())) {
        Log::Error("App: the interface font '" + fontPath() +
                   "' is missing (install fonts-dejavu-core or set KT_FONT)");
        return 1;
    }
    Window window;
    std::string error;
    Window::Failure failure;
    // A screenshot run opens the window without vsync, so it does not wait for the display.
    const bool screenshot = !options_.screenshot.empty();
    if (!window.Open(AppIdentity::Current().title, options_.width, options_.height, options_.fullscreen,
                     options_.vsync && !screenshot, error, failure, &startup, options_.gles)) {
        Log::Error("App: " + error);
        return 1;
    }
    // The inner block destroys the engine and then the renderer before the window they use is
    // closed below.
    int exitCode = 0;
    {
        Renderer renderer;
        if (!renderer.Initialize(error)) {
            Log::Error("App: " + error);
            return 1;
        }
        startup.Mark("renderer");
        Device::SetScreen(window.drawableWidth(), window.drawableHeight(), window.dpi());
        Engine engine;
        services.Attach(engine, false);
        startup.Mark("audio device and services");
        if (!OpenFirstScene(engine)) {
            services.Detach();
            return 2;
        }
        startup.Mark("scene build");
        Log::Info("App: window " + std::to_string(window.drawableWidth()) + "x" +
                  std::to_string(window.drawableHeight()) + ", scene '" + options_.scene + "'");

        // Without a time option the picture is taken on the first frame.
        const float after = options_.after >= 0.f ? options_.after : 0.f;
        InputScript script;
        std::string scriptError;
        InputScript::Parse(options_.input, script, scriptError);
        // Read after the scene is built, so the first frame's step does not include the loading
        // time.
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        ScreenChangeFilter screenChange;
        std::uint64_t activations = engine.sceneActivations();
        FrameStats frameStats;
        double lastCpu = ThreadCpuSeconds();
        bool running = true;
        for (int frame = 0; running; ++frame) {
            if (options_.frames >= 0 && frame >= options_.frames) break;
            // In a screenshot run the time option says when to take the picture, so it must not
            // end the loop first.
            if (!screenshot && options_.after >= 0.f && Time::timeAsDouble() >= options_.after) break;
            Input::BeginFrame();
            const Vector2 drawable(static_cast<float>(window.drawableWidth()),
                                   static_cast<float>(window.drawableHeight()));
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                // A dropped event skips everything below, including the game's input.
                if (screenChange.Drop(event)) continue;
                if (event.type == SDL_QUIT) running = false;
                // The repeat test makes a held F11 switch once instead of flipping back and forth.
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
                    window.ToggleFullscreen();
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    window.KeepLandscape();
                Input::ProcessEvent(event, window.pixelScale(), drawable);
            }
            script.Apply(Time::realtimeAsDouble());
            if (ShouldQuit()) running = false;
            // Leaves before the tick, so no further frame is simulated or drawn once quitting is
            // decided.
            if (!running) break;

            const Uint64 now = SDL_GetPerformanceCounter();
            const double measured = static_cast<double>(now - last) / frequency;
            // Limited below to between 0 and kMaxFrameSeconds, so a long stall does not become one
            // huge step; the statistics get the unlimited value.
            float dt = static_cast<float>(measured);
            last = now;
            // What this reading measured is the frame before.
            const double cpu = ThreadCpuSeconds();
            // Frame 0 has no frame before it. The renderer's numbers still belong to the previous
            // frame, because Render runs further down.
            if (frame > 0) frameStats.Add(measured, cpu - lastCpu, renderer.stats().views);
            lastCpu = cpu;
            // A screenshot run steps like a headless one, so the picture does not depend on
            // how fast this machine draws.
            dt = screenshot || options_.fixedStep ? kFixedFrameSeconds : std::min(std::max(dt, 0.f), kMaxFrameSeconds);

            // Read again after the events, since a resize or the fullscreen key may have changed
            // the size.
            const int w = window.drawableWidth(), h = window.drawableHeight();
            Device::SetScreen(w, h, window.dpi());
            services.BeginFrame(w, h, window.dpi());
            engine.Tick(dt);
            // The filter is told after the tick that activated a scene; several activations in one
            // tick are reported once.
            if (engine.sceneActivations() != activations) {
                activations = engine.sceneActivations();
                screenChange.ScreenChanged(SDL_GetTicks());
            }
            if (frame == 0) startup.Mark("first update");
            renderer.Render(w, h);
            if (frame == 0) startup.Mark("first draw");
            // Read back before Swap, because the back buffer's contents are not guaranteed
            // afterwards. A picture that cannot be written turns the exit code to 1.
            if (screenshot && Time::realtimeAsDouble() >= after) {
                exitCode = WritePng(options_.screenshot, w, h, renderer.ReadPixels(w, h)) ? 0 : 1;
                break;
            }
            window.Swap();
            if (frame == 0) startup.Mark("first frame presented");
        }
        Log::Info("App: " + frameStats.Summary());
        services.Detach();
    }
    // Gamepads and window are released while SDL is still running; SDL_Quit has to come last.
    Input::CloseGamepads();
    window.Close();
    SDL_Quit();
    return exitCode;
}

}  // namespace engine
