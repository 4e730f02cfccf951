#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string output;
};

// Runs the real program with a shell prefix (environment, xvfb-run) and collects its output.
Outcome RunGame(const std::string& prefix, const std::string& arguments) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    const fs::path exe = fs::path(binDir) / "kestrel-trucks";
    const fs::path log =
        fs::path(binDir) / ("windowed_run_" + std::to_string(std::hash<std::string>{}(arguments)) + ".log");
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + prefix + " \"" + exe.string() + "\" " + arguments +
                            " > \"" + log.string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    Outcome out;
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    out.output = text.str();
    return out;
}

bool HaveGame() {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    return binDir && fs::exists(fs::path(binDir) / "kestrel-trucks");
}

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

}  // namespace

// A DISPLAY that names no server is as good as none: one line, exit 1, no invisible window.
TEST(WindowedRunTest, ADisplayWithNoServerIsReportedAndTheGameExits) {
    if (!HaveGame()) GTEST_SKIP() << "run through ctest with the game built";
    const Outcome run = RunGame("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9731 timeout 10", "--frames 5");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("no display available"), std::string::npos) << run.output;
}

// In a window, --frames and --after without --screenshot end the run as they do headless.
TEST(WindowedRunTest, FramesAndAfterEndAWindowedRun) {
    if (!HaveGame()) GTEST_SKIP() << "run through ctest with the game built";
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* arguments : {"--scene sandbox --frames 5", "--scene sandbox --after 0.5"}) {
        const Outcome run = RunGame("timeout 30 xvfb-run -a -s \"-screen 0 640x360x24\"", arguments);
        EXPECT_EQ(run.code, 0) << arguments << "\n" << run.output;
    }
}

// The game keeps a landscape shape, as a phone game locks its orientation: a portrait window
// asked for keeps its width and opens at 4:3.
TEST(WindowedRunTest, APortraitWindowOpensInALandscapeShape) {
    if (!HaveGame()) GTEST_SKIP() << "run through ctest with the game built";
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Outcome run = RunGame("timeout 30 xvfb-run -a -s \"-screen 0 2400x2400x24\"",
                                "--scene sandbox --width 1080 --height 2340 --frames 3");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("App: window 1080x810"), std::string::npos) << run.output;
}
