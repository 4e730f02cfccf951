/*
 * Runs levels and the main menu, records what the mixer puts out, and fails if the recording
 * clips, holds a tenth of a second that is too loud, or is too short or quiet to judge. LevelStart
 * sets up a store, an engine and one level, and its helpers act for the player with keys, wrecks
 * and a car placed at trigger volumes. Each test steers its screen to the end and hands the
 * captured samples to ExpectNeverBlasts, which has Measure reduce them to a few figures. Capture
 * is switched on before the scene loads, so that the first sounds are recorded too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "combat/HealthScript.h"
#include "combat/LevelCompleteTrigger.h"
#include "combat/RaceProgress.h"
#include "content/GameCommandLine.h"
#include "content/GamePlayScene.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "menu/MenuTestScene.h"
#include "platform/app/App.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"

// Listens to whole screens: the real mixer renders every frame into its capture buffer (the
// null device keeps what it would have played) while a screen runs headless as a player
// would run it, and the recording must never touch full scale nor stay loud for long.

using namespace engine;

namespace {

constexpr float kClipLevel = 0.99f;
// -9 dBFS: a full-scale square wave reads 0 dBFS.
const double kLoudestWindowRms = std::pow(10.0, -9.0 / 20.0);
// Counted in frames, a frame being one left and one right sample.
constexpr int kWindowFrames = AudioMixer::kOutputRate / 10;
constexpr int kHopFrames = AudioMixer::kOutputRate / 100;

struct Loudness {
    float peak = 0.f;
    int overs = 0;  // samples at or above kClipLevel
    double loudestRms = 0.0;
    double loudestAt = 0.0;  // seconds into the recording
    double seconds = 0.0;
};

// Every 100-ms window, 10 ms apart, both channels together.
Loudness Measure(const std::vector<float>& stereo) {
    Loudness out;
    const std::size_t frames = stereo.size() / 2;
    out.seconds = static_cast<double>(frames) / AudioMixer::kOutputRate;
    // Running total: energy[f] is the sum of squares of all frames before f. A window's energy is
    // then one subtraction, however long the window, and the extra entry lets the last window end
    // exactly at the recording's end.
    std::vector<double> energy(frames + 1, 0.0);
    for (std::size_t f = 0; f < frames; ++f) {
        const float l = stereo[2 * f], r = stereo[2 * f + 1];
        out.peak = std::max({out.peak, std::fabs(l), std::fabs(r)});
        // Counted per channel, so a frame that clips on both sides adds 2.
        out.overs += (std::fabs(l) >= kClipLevel) + (std::fabs(r) >= kClipLevel);
        energy[f + 1] = energy[f] + static_cast<double>(l) * l + static_cast<double>(r) * r;
    }
    for (std::size_t f = 0; f + kWindowFrames <= frames; f += kHopFrames) {
        // Twice the frames, because both channels were summed: a full-scale square wave gives 2
        // per frame and so an RMS of 1. A recording shorter than one window skips the loop and
        // keeps 0.
        const double rms = std::sqrt((energy[f + kWindowFrames] - energy[f]) / (2.0 * kWindowFrames));
        if (rms > out.loudestRms) {
            out.loudestRms = rms;
            out.loudestAt = static_cast<double>(f) / AudioMixer::kOutputRate;
        }
    }
    return out;
}

void ExpectNeverBlasts(const std::vector<float>& recording, const std::string& what) {
    const Loudness l = Measure(recording);
    // The floor of 1e-9 keeps the logarithm finite for silence, which prints as -180 dBFS.
    std::printf("listening %-22s %5.1f s  peak %.3f  overs %d  loudest 100 ms %.1f dBFS at %.2f s\n", what.c_str(),
                l.seconds, l.peak, l.overs, 20.0 * std::log10(std::max(l.loudestRms, 1e-9)), l.loudestAt);
    // These two checks come first because an empty or silent recording would meet both loudness
    // limits without proving anything.
    EXPECT_GT(l.seconds, 5.0) << what << ": the recording is too short to say anything";
    EXPECT_GT(l.loudestRms, 0.01) << what << ": nothing was heard";
    EXPECT_EQ(l.overs, 0) << what << ": " << l.overs << " samples at or above " << kClipLevel << ", peak " << l.peak;
    // The limit is about 0.355 as a plain RMS value.
    EXPECT_LE(l.loudestRms, kLoudestWindowRms)
        << what << ": the 100 ms from " << l.loudestAt << " s are at " << 20.0 * std::log10(l.loudestRms) << " dBFS";
}

// How a case's run comes to its result.
enum class Ending { WreckOpponents, WreckPlayer, DriveThroughFinish, ReportedWin };

struct LevelCase {
    int mode;
    Ending ending;
};

std::string Describe(const LevelCase& c) {
    // Indexed by the enum's value, so the texts must stay in the order of Ending.
    static const char* const endings[] = {"opponents wrecked", "player wrecked", "finish", "win"};
    return "mode " + std::to_string(c.mode) + ", " + endings[static_cast<int>(c.ending)];
}

// GoogleTest finds this by its name and uses it to print the parameter of a failing case.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << Describe(c); }

// One level running on its own engine and an in-memory store. Members are built in order, so the
// store is in place before the engine and outlives it.
struct LevelStart {
    PrefStore::Scope store{PrefStore::OpenInMemory()};
    Engine engine;
    AudioMixer& mixer = engine.System<AudioMixer>();

    explicit LevelStart(const LevelCase& c) {
        engine.framesDrawn = false;
        // Run state, time scale and input are shared by the whole process, so they are cleared
        // here and again in the destructor; otherwise one case could leak into the next.
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        Input::Reset();
        GamePlayScene::Register();
        // Empty scenes under the names a level may leave for, so that such a load has somewhere to
        // go.
        SceneManager::RegisterScene(Constant::LoadingScreen, [](Scene&) {});
        SceneManager::RegisterScene(Constant::HomeScreen, [](Scene&) {});
        GameOptions options;
        options.mode = c.mode;
        options.level = 1;
        if (c.ending == Ending::ReportedWin) {
            options.report = GameOptions::Report::Win;
            options.reportAfter = 14.f;
        }
        // The options and the capture both have to be set before the load, which builds the scene.
        GameCommandLine::Apply(options);
        mixer.capture(true);
        SceneManager::LoadScene(Constant::SceneOfMode(c.mode));
    }
    ~LevelStart() {
        GameCommandLine::Apply(GameOptions{});
        Input::Reset();
        Constant::ResetRunState();
        TimeScaleControl::Reset();
    }

    // Rounds to the nearest whole frame, so asking for one fixed frame gives exactly one tick
    // despite float error.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / App::kFixedFrameSeconds + 0.5f); i < n; ++i)
            engine.Tick(App::kFixedFrameSeconds);
    }
    // Each key change gets its own input frame, and one more tick runs after the release so that
    // the game sees the key come up.
    void Hold(Key key, float seconds) {
        Input::BeginFrame();
        Input::SetKey(key, true);
        Run(seconds);
        Input::BeginFrame();
        Input::SetKey(key, false);
        Run(App::kFixedFrameSeconds);
    }
    GamePlayHud& hud() { return *GamePlayHud::Current(); }
    bool Ended() { return hud().outcome() != GamePlayHud::Outcome::None; }
    // A missing truck, or one without health, is left alone.
    static void Wreck(GameObject* truck) {
        if (auto* health = truck ? truck->GetComponent<HealthScript>() : nullptr) health->Damage(1e4f, false);
    }
    // Places the player's car in the volume, or `back` units behind it, and sends it forward at 10
    // units a second. The failed assertion only leaves this helper, not the calling test.
    static void DriveInto(GameObject& volume, float back = 0.f) {
        GameObject* car = LevelLoader::Player();
        ASSERT_NE(car, nullptr);
        auto* body = car->GetComponent<RigidBody>();
        // Kinematic while it is moved by hand; the speed is given after physics has the body back.
        body->isKinematic(true);
        Vector3 at = volume.transform().position();
        if (back > 0.f) {
            // Behind a check line, on the ground, facing the way it is passed.
            car->transform().rotation(volume.transform().rotation());
            at = at - car->transform().forward() * back;
            // Keeps the car's own height, as the line's centre need not be at ground level.
            at.y = car->transform().position().y;
        }
        car->transform().position(at);
        body->isKinematic(false);
        body->velocity(car->transform().forward() * 10.f);
    }
    // A race's finish counts once its check lines are passed: through each, in order, first.
    void PassCheckLines() {
        if (RaceProgress* race = RaceProgress::Current())
            for (const Handle<GameObject>& line : race->lines) {
                // From 3 units back at 10 a second the line is reached in about 0.3 s, well within
                // the second that follows.
                DriveInto(*line, 3.f);
                Run(1.f);
            }
    }
};

struct ListeningTest : ::testing::TestWithParam<LevelCase> {};

// From the screen's first frame: the start (with its countdown where the mode has one), the
// objective dialog closed with Enter, a little driving, a wreck, and the result to its end.
TEST_P(ListeningTest, ALevelFromItsStartToItsResultNeverBlasts) {
    const LevelCase c = GetParam();
    LevelStart level(c);
    level.Run(App::kFixedFrameSeconds);
    ASSERT_NE(GamePlayHud::Current(), nullptr);
    // Waits frame by frame for the dialog, since modes differ in how long they take to show it,
    // and gives up after 720 frames.
    for (int i = 0; i < 12 * 60 && !level.hud().Objectivedialog->activeSelf(); ++i) level.Run(App::kFixedFrameSeconds);
    ASSERT_TRUE(level.hud().Objectivedialog->activeSelf()) << Describe(c) << ": the objective never came up";
    level.Run(0.5f);
    level.Hold(Key::Enter, App::kFixedFrameSeconds);
    ASSERT_TRUE(level.hud().isCloseObjective) << Describe(c);
    level.Hold(Key::Up, 2.f);
    const auto opponents = GameObject::FindGameObjectsWithTag("Enemy");
    switch (c.ending) {
        case Ending::WreckOpponents:
            for (GameObject* enemy : opponents) LevelStart::Wreck(enemy);
            break;
        case Ending::WreckPlayer:
            // One wreck need not end the run, so the truck is wrecked up to three times, 3 s
            // apart, until a result is there.
            for (int i = 0; i < 3 && !level.Ended(); ++i) {
                LevelStart::Wreck(LevelLoader::Player());
                level.Run(3.f);
            }
            break;
        case Ending::DriveThroughFinish: {
            ASSERT_FALSE(opponents.empty()) << Describe(c);
            // One wreck is enough to be heard; the result comes from the finish.
            LevelStart::Wreck(opponents.front());
            level.Run(1.f);
            auto* finish = GameObject::FindObjectOfType<LevelCompleteTrigger>();
            ASSERT_NE(finish, nullptr) << Describe(c);
            level.PassCheckLines();
            LevelStart::DriveInto(finish->gameObject());
            break;
        }
        // The win itself comes from the reportAfter option; the wreck adds its noise to the
        // recording before it.
        case Ending::ReportedWin: LevelStart::Wreck(LevelLoader::Player()); break;
    }
    for (int i = 0; i < 20 * 60 && !level.Ended(); ++i) level.Run(App::kFixedFrameSeconds);
    ASSERT_TRUE(level.Ended()) << Describe(c) << ": the run never came to its result";
    // The result's own sounds start about now, so ten more seconds are recorded before measuring.
    level.Run(10.f);
    ExpectNeverBlasts(level.mixer.captured(), Describe(c));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ListeningTest,
                         ::testing::Values(LevelCase{0, Ending::WreckOpponents}, LevelCase{1, Ending::WreckPlayer},
                                           LevelCase{2, Ending::DriveThroughFinish},
                                           LevelCase{3, Ending::DriveThroughFinish},
                                           LevelCase{4, Ending::DriveThroughFinish}, LevelCase{5, Ending::ReportedWin}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             // Test names must be unique within the suite, which holds as long as
                             // each mode is listed once.
                             return "Mode" + std::to_string(info.param.mode);
                         });

// The menu from its first frame: music and crowd, the consent answered, a walk into the mode
// selection and the settings with their clicks and whooshes.
TEST(MenuListeningTest, TheMenuNeverBlasts) {
    MenuTestScene scene;
    scene.DailyBonusClaimedToday();
    scene.engine = std::make_unique<Engine>();
    scene.engine->System<UISystem>().screenSize({1280.f, 720.f});
    AudioMixer& mixer = scene.engine->System<AudioMixer>();
    mixer.capture(true);
    scene.engine->RegisterScene(MainMenuScene::kName, &MainMenuScene::Build);
    // Leaving the menu loads this scene; a single object stands in for the real one.
    scene.engine->RegisterScene(Constant::LoadingScreen, [](Scene&) { GameObject::Create("LoadingStandIn"); });
    scene.engine->LoadScene(MainMenuScene::kName);
    scene.Run(2.f);
    scene.AgreeAndLoadAds();
    scene.Run(2.f);
    GameObject* settings = GameObject::Find("Settings");
    ASSERT_NE(settings, nullptr);
    settings->GetComponent<Button>()->Press();
    scene.Run(1.f);
    // "Settings" is the button and "Setting" the panel; Close is looked up under the panel so that
    // another object of that name is not pressed.
    Transform* close = GameObject::Find("Setting")->transform().Find("Close");
    ASSERT_NE(close, nullptr);
    close->gameObject().GetComponent<Button>()->Press();
    scene.Run(1.f);
    scene.PressKey(Key::Enter);
    scene.Run(3.f);
    // The runs above add up to 9 s, beyond the 5 s that ExpectNeverBlasts asks for.
    ExpectNeverBlasts(mixer.captured(), "main menu");
}

}  // namespace
