/*
 * Covers the way from the command line to a finished run: option parsing, the scripted key input,
 * and App::Run with its exit codes. The parser tests look at the filled options or the error text
 * alone, while the app tests start real runs and watch them through a probe component or the
 * captured output. A run that does its work returns 0, a bad option or an unknown scene 2, and a
 * missing display 1.
 */
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/InputScript.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Device.h"

using namespace engine;

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse(
        {"--headless", "--data-dir",  "/tmp/kt", "--scene",         "arena", "--seed",   "42", "--width",
         "800",        "--height",    "600",     "--device-memory", "2048",  "--frames", "5",  "--after",
         "1.5",        "--log-level", "warning", "--quality",       "low",   "--gles"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/kt");
    EXPECT_EQ(o.scene, "arena");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.deviceMemory, 2048);
    EXPECT_EQ(o.frames, 5);
    EXPECT_FLOAT_EQ(o.after, 1.5f);
    EXPECT_EQ(o.logLevel, LogLevel::Warning);
    EXPECT_EQ(o.quality, RenderQuality::Tier::Low);
    EXPECT_TRUE(o.gles);

    AppOptions shot;
    // Parsed on its own, since --screenshot together with --headless is refused.
    ASSERT_TRUE(CommandLine::Parse({"--screenshot", "out.png", "--after", "2"}, shot, error));
    EXPECT_EQ(shot.screenshot, "out.png");
    EXPECT_FALSE(shot.headless);
}

TEST(CommandLineTest, RejectsBadInput) {
    // Each entry breaks one rule: a value is missing, is not a number, or is out of range.
    // 99999999999 is more than 32 bits hold, "nan" would slip past a plain check for less than
    // zero, and "DEBUG" shows that level names are case-sensitive.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--width"},
        {"--width", "wide"},
        {"--width", "12"},
        {"--height", "-5"},
        {"--seed", "-1"},
        {"--seed", "99999999999"},
        {"--device-memory", "0"},
        {"--device-memory", "1.5"},
        {"--frames", "ten"},
        {"--after", "soon"},
        {"--after", "-2"},
        {"--after", "nan"},
        {"--scene", ""},
        {"--log-level"},
        {"--log-level", "loud"},
        {"--quality"},
        {"--quality", "ultra"},
        {"--log-level", "DEBUG"},
        {"--headless", "--screenshot", "x.png"},
        {"headless"},
    };
    for (const auto& args : bad) {
        // Names the first two arguments in a failure; front() needs every entry to hold at least
        // one.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        // Fresh for each entry, so an earlier message cannot pass for this one's.
        AppOptions o;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, o, error));
        EXPECT_FALSE(error.empty());
    }
}

// A tap is let go the next frame; a held key stays down for its hold, so a script can drive.
TEST(InputScriptTest, TapsAndHoldsReleaseWhenDue) {
    InputScript script;
    std::string error;
    // An entry is time:key, with +seconds for a hold. Down is due at 0.5 and so is first seen at
    // 0.6; its two seconds still run at 2.4 and are over by 2.6.
    ASSERT_TRUE(InputScript::Parse("0:Enter,0.5:Down+2", script, error)) << error;
    bool enterHeldAt[6] = {}, downHeldAt[6] = {};
    const double times[6] = {0.0, 0.1, 0.6, 1.5, 2.4, 2.6};
    for (int i = 0; i < 6; ++i) {
        // Starts the input frame before the script acts, so each sample stands for one frame.
        Input::BeginFrame();
        script.Apply(times[i]);
        enterHeldAt[i] = Input::GetKey(Key::Enter);
        downHeldAt[i] = Input::GetKey(Key::Down);
    }
    EXPECT_TRUE(enterHeldAt[0]);
    EXPECT_FALSE(enterHeldAt[1]);
    EXPECT_FALSE(downHeldAt[1]);
    EXPECT_TRUE(downHeldAt[2] && downHeldAt[3] && downHeldAt[4]);
    EXPECT_FALSE(downHeldAt[5]);

    for (const char* bad : {"1:Down+", "1:Down+x", "1:Down+-1", "1:Sideways+2", "Down+2", "1:click@3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(InputScript::Parse(bad, script, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AppTest, BadOptionPrintsUsageAndExitsWithTwo) {
    testing::internal::CaptureStderr();
    // No scene setup is passed, because the run ends at the option.
    const int code = App::Run({"kestrel-trucks", "--frobnicate"}, nullptr, "sandbox");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("unknown option '--frobnicate'"), std::string::npos);
    EXPECT_NE(err.find("Usage:"), std::string::npos);
}

TEST(AppTest, HelpPrintsUsageAndSucceeds) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(App::Run({"kestrel-trucks", "--help"}, nullptr, "sandbox"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--screenshot PATH"), std::string::npos);
}

// Notes the app's clock every frame: the clock belongs to the app's engine, gone after Run.
struct ClockProbe : Component {
    // Left null unless a test asks for that value. The target belongs to the test and must outlive
    // the run.
    std::int64_t* frames = nullptr;
    double* gameTime = nullptr;
    void LateUpdate() override {
        if (frames) *frames = Time::frameCount();
        if (gameTime) *gameTime = Time::timeAsDouble();
    }
};

TEST(AppTest, HeadlessRunsTheRequestedFramesOfTheScene) {
    int built = 0;
    std::int64_t frames = 0;
    const int code = App::Run(
        {"kt", "--headless", "--frames", "12", "--scene", "probe", "--device-memory", "1024"},
        [&] {
            SceneManager::RegisterScene("probe", [&](Scene&) {
                ++built;
                GameObject::Create("probe").AddComponent<ClockProbe>().frames = &frames;
            });
        },
        "sandbox");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(built, 1);
    // The last LateUpdate sees 12, so the count starts at 1 in the first frame.
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(Device::systemMemorySize(), 1024);
    // The memory size set by the option outlasts the run, as the line above shows, and would
    // otherwise reach later tests.
    Device::systemMemoryOverride(0);
}

TEST(AppTest, HeadlessStopsAfterTheGivenGameTime) {
    double endTime = 0;
    App::Run(
        {"kt", "--headless", "--after", "0.5", "--scene", "probe"},
        [&] {
            SceneManager::RegisterScene(
                "probe", [&](Scene&) { GameObject::Create("probe").AddComponent<ClockProbe>().gameTime = &endTime; });
        },
        "probe");
    EXPECT_GE(endTime, 0.5);
    // The run ends with the first frame at or past 0.5 s, so it overshoots by at most one step of
    // 1/60 s; the 1e-6 allows for rounding.
    EXPECT_LT(endTime, 0.5 + 1.0 / 60.0 + 1e-6);
}

TEST(AppTest, UnknownSceneIsAnErrorNotACrash) {
    LogCapture log;
    // The name is looked up when the run starts, and the failure comes back as an exit code with
    // one logged error.
    EXPECT_EQ(App::Run({"kt", "--headless", "--frames", "1", "--scene", "nowhere"}, nullptr, "sandbox"), 2);
    EXPECT_EQ(log.Count("no scene named 'nowhere'", LogLevel::Error), 1);
}

TEST(AppTest, NoDisplayIsOneLineAndExitCodeOne) {
    // Only meaningful where no display is set (CI, containers).
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "a display is available";
    LogCapture log;
    // Without --headless the run needs a window.
    EXPECT_EQ(App::Run({"kt", "--frames", "1"}, nullptr, "sandbox"), 1);
    EXPECT_EQ(log.Count("no display available", LogLevel::Error), 1);
}

}  // namespace
