#include "content/GameCommandLine.h"

#include <charconv>
#include <cstdlib>

#include "levelplay/LevelFile.h"
#include "progress/Constant.h"

namespace {

bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

}  // namespace

bool GameCommandLine::Extract(std::vector<std::string>& args, GameOptions& out, std::string& error) {
    std::vector<std::string> rest;
    if (!args.empty()) rest.push_back(args.front());
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool isMode = a == "--mode", isLevel = a == "--level", isReport = a == "--report";
        if (!isMode && !isLevel && !isReport) {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& text = args[++i];
        int value = 0;
        if (isReport) {
            const size_t at = text.find('@');
            const std::string what = text.substr(0, at);
            char* end = nullptr;
            const std::string seconds = at == std::string::npos ? "" : text.substr(at + 1);
            const float after = std::strtof(seconds.c_str(), &end);
            if ((what != "win" && what != "loss") || seconds.empty() || *end != '\0' || !(after >= 0.f) ||
                after > 3600.f) {
                error = "--report expects win@SECONDS or loss@SECONDS, not '" + text + "'";
                return false;
            }
            out.report = what == "win" ? GameOptions::Report::Win : GameOptions::Report::Loss;
            out.reportAfter = after;
        } else if (isMode) {
            if (!ParseInt(text, 0, Constant::kModeCount - 1, value)) {
                error = "--mode expects 0 to " + std::to_string(Constant::kModeCount - 1) + ", not '" + text + "'";
                return false;
            }
            out.mode = value;
        } else {
            if (!ParseInt(text, 1, LevelFile::kLevelsPerMode, value)) {
                error = "--level expects 1 to " + std::to_string(LevelFile::kLevelsPerMode) + ", not '" + text + "'";
                return false;
            }
            out.level = value;
        }
    }
    if (out.level && !out.mode) {
        error = "--level needs --mode";
        return false;
    }
    args = std::move(rest);
    return true;
}

std::string GameCommandLine::Usage() {
    return "Game options:\n"
           "  --mode M              start a level of mode M directly: 0 arena, 1 whirlpool,\n"
           "                        2 death race, 3 stunt race, 4 mud race, 5 free style\n"
           "  --level N             the level to start (1 to 10, default 1)\n"
           "  --report win@S        test aid: the run reports a win (or loss@S a loss) after S s\n";
}

std::string GameCommandLine::Apply(const GameOptions& options) {
    current_ = options;
    if (!options.mode) return {};
    Constant::modeID = *options.mode;
    Constant::Selected_Level = options.level.value_or(1);
    Constant::CurrentScene = Constant::SceneOfMode(*options.mode);
    return Constant::CurrentScene;
}
