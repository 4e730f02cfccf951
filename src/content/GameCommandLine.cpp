/*
 * Takes the game's own options out of the command line and leaves the rest for the engine. Extract
 * comes first: it fills the options and strips them from the arguments. LoadReplay needs the file
 * name found there and replaces mode, level and seed with the recorded ones. CheckOutputs parses
 * the stripped line to find the data directory, and Apply copies the chosen mode and level into
 * the game's globals. The steps that can fail return false with a message in `error`.
 */
#include "content/GameCommandLine.h"

#include <cstdlib>

#include "data/LevelFile.h"
#include "platform/app/CommandLine.h"
#include "platform/core/ExactNumber.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/OutputFile.h"
#include "progress/Constant.h"

namespace {

// The range includes both ends. `out` may already hold the number when the range test fails, so
// use it only on true.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    return engine::ExactNumber::Parse(text, out) && out >= lo && out <= hi;
}

}  // namespace

bool GameCommandLine::Extract(std::vector<std::string>& args, GameOptions& out, std::string& error) {
    std::vector<std::string> rest;
    // The program name is kept in front, as the later steps skip the first argument too.
    if (!args.empty()) rest.push_back(args.front());
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--autoplay") {
            out.autoplay = true;
            continue;
        }
        const bool isMode = a == "--mode", isLevel = a == "--level", isReport = a == "--report";
        const bool isRecord = a == "--record", isReplay = a == "--replay";
        if (!isMode && !isLevel && !isReport && !isRecord && !isReplay) {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: in "--level --autoplay"
        // the second word is read as a level and refused.
        const std::string& text = args[++i];
        int value = 0;
        if (isRecord || isReplay) {
            if (text.empty() || text.front() == '-') {
                error = a + " needs a file name, not '" + text + "'";
                return false;
            }
            (isRecord ? out.record : out.replay) = text;
        } else if (isReport) {
            const size_t at = text.find('@');
            const std::string what = text.substr(0, at);
            char* end = nullptr;
            const std::string seconds = at == std::string::npos ? "" : text.substr(at + 1);
            const float after = std::strtof(seconds.c_str(), &end);
            // An empty number needs its own test, because strtof then stops at the terminator and
            // looks finished. The negated comparison also turns away NaN. So "win@5" passes, while
            // "win", "win@" and "win@5x" do not.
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
    // Conflicts are checked after the loop, so the order in which options were typed does not
    // matter.
    if (!out.replay.empty() && (out.mode || out.autoplay)) {
        error = "--replay takes the mode and the level from the recording, and drives itself";
        return false;
    }
    if (!out.replay.empty() && out.replay == out.record) {
        error = "--record would overwrite the recording being replayed";
        return false;
    }
    if (out.level && !out.mode) {
        error = "--level needs --mode";
        return false;
    }
    // The arguments change only once every check has passed; after a failure they are as they
    // came, though `out` may be partly filled.
    args = std::move(rest);
    return true;
}

bool GameCommandLine::LoadReplay(std::vector<std::string>& args, GameOptions& out, std::string& error) {
    if (out.replay.empty()) return true;
    auto recording = InputRecording::Load(out.replay, error);
    if (!recording) {
        error = "--replay refused: " + error;
        return false;
    }
    out.mode = recording->mode;
    out.level = recording->level;
    // The recording's seed, whatever else was asked for: the run must draw the same numbers.
    std::vector<std::string> rest;
    // Drops each "--seed" with its value, then appends the recorded one: "game --seed 5" with a
    // recorded 42 becomes "game --seed 42".
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0 && args[i] == "--seed") {
            ++i;
            continue;
        }
        rest.push_back(args[i]);
    }
    rest.push_back("--seed");
    rest.push_back(std::to_string(recording->seed));
    args = std::move(rest);
    // Moved last, since mode, level and seed are read from the recording above.
    out.recording = std::make_shared<const InputRecording>(std::move(*recording));
    return true;
}

// Refuses only what it can judge: with no recording asked for, a line that does not parse or no
// data directory found, it answers true.
bool GameCommandLine::CheckOutputs(const std::vector<std::string>& args, const GameOptions& options,
                                   std::string& error) {
    if (options.record.empty()) return true;
    engine::AppOptions app;
    std::string ignored;
    // A line the engine refuses is reported by the engine.
    if (!engine::CommandLine::Parse({args.begin() + (args.empty() ? 0 : 1), args.end()}, app, ignored)) return true;
    const auto dataDir = engine::DataDirectory::Locate(app.dataDir);
    if (!dataDir) return true;
    const std::string refusal = engine::OutputFile::Refusal(options.record, *dataDir);
    if (refusal.empty()) return true;
    error = "--record refused: " + refusal;
    return false;
}

// The ranges in this text are written by hand; keep them in step with the constants Extract checks
// against.
std::string GameCommandLine::Usage() {
    return "Game options:\n"
           "  --mode M              start a level of mode M directly: 0 arena, 1 whirlpool,\n"
           "                        2 death race, 3 stunt race, 4 mud race, 5 free style\n"
           "  --level N             the level to start (1 to 10, default 1)\n"
           "  --report win@S        test aid: the run reports a win (or loss@S a loss) after S s\n"
           "  --autoplay            the built-in driver plays the level (a demo in the window)\n"
           "  --record FILE         write the run's inputs and seed to FILE\n"
           "  --replay FILE         play a recorded run back (its mode, level and seed)\n";
}

std::string GameCommandLine::Apply(const GameOptions& options) {
    // Stored before the mode test, so options such as autoplay are kept even when no mode was
    // given. In that case the globals stay untouched and the result is empty.
    current_ = options;
    if (!options.mode) return {};
    Constant::modeID = *options.mode;
    Constant::Selected_Level = options.level.value_or(1);
    Constant::CurrentScene = Constant::SceneOfMode(*options.mode);
    return Constant::CurrentScene;
}
