#pragma once

// Runs the built game in a window under Xvfb, as a player's machine would, from a test:
// each run gets a folder of its own under the build folder (its data in data/, its log in
// log.txt, a picture in shot.png), and hands back how it ended, its log and its picture.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/render/PngPicture.h"

namespace engine::test {

// A picture the game wrote, read pixel by pixel.
struct Picture {
    int w = 0, h = 0;
    std::optional<PngPicture> png;
    bool Load(const std::filesystem::path& file) {
        png = PngPicture::Load(file);
        if (!png) return false;
        w = png->width();
        h = png->height();
        return true;
    }
    const unsigned char* At(int x, int y) const { return png->data() + (static_cast<std::size_t>(y) * w + x) * 4; }
    double Luma(int x, int y) const {
        const unsigned char* p = At(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
};

class WindowedGame {
public:
    struct Run {
        bool exitedCleanly = false;
        std::string log;
        std::filesystem::path folder;
        std::filesystem::path data() const { return folder / "data"; }
        std::filesystem::path shot() const { return folder / "shot.png"; }
    };

    // Why no windowed run can happen here; empty when one can.
    static std::string Missing() {
        if (!binDir()) return "KT_TEST_BIN_DIR is not set (run through ctest)";
        if (!std::filesystem::exists(game())) return game().string() + " is not built";
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) return "xvfb-run is not installed";
        return {};
    }
    // Where the run `name` keeps its folder, and its picture when asked for one.
    static std::filesystem::path Folder(const std::string& name) { return std::filesystem::path(binDir()) / name; }
    static std::filesystem::path Shot(const std::string& name) { return Folder(name) / "shot.png"; }
    // Runs the game with `arguments` (--data-dir is added) on a screen of `screen` pixels, in
    // a fresh folder; `seed`, when given, fills the data folder first.
    static Run Start(const std::string& name, const std::string& arguments, const std::string& screen = "1280x720",
                     const std::function<void(const std::filesystem::path& data)>& seed = {}) {
        Run run;
        run.folder = Folder(name);
        std::filesystem::remove_all(run.folder);
        std::filesystem::create_directories(run.data());
        if (seed) seed(run.data());
        const std::filesystem::path log = run.folder / "log.txt";
        // Mesa's allocations outlive the program; leak reports from it would fail the run.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 " + screen + "x24\" \"" +
                                game().string() + "\" " + arguments + " --data-dir \"" + run.data().string() +
                                "\" > \"" + log.string() + "\" 2>&1";
        const int status = std::system(cmd.c_str());
        run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        run.log = text.str();
        return run;
    }

private:
    static const char* binDir() { return std::getenv("KT_TEST_BIN_DIR"); }
    static std::filesystem::path game() { return std::filesystem::path(binDir()) / "kestrel-trucks"; }
};

}  // namespace engine::test
