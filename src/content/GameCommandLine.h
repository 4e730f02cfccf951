#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/InputRecording.h"

// The game's own options, taken off the command line before the engine's:
// --mode M --level N start a level directly; --report win@S or loss@S reports an outcome;
// --autoplay lets the built-in driver play; --record FILE and --replay FILE write down and
// play back a run's inputs.
struct GameOptions {
    std::optional<int> mode;
    std::optional<int> level;
    // A test aid: the run reports this outcome after `reportAfter` real seconds.
    enum class Report { None, Win, Loss };
    Report report = Report::None;
    float reportAfter = 0.f;
    // The built-in driver plays the run (a demo in the window).
    bool autoplay = false;
    std::string record;
    std::string replay;
    // Read from the replay file, which also gives the mode, the level and the seed.
    std::shared_ptr<const InputRecording> recording;
};

class GameCommandLine {
public:
    // Removes the game's options from `args` into `out`; false with `error` set on a bad
    // or out-of-range value.
    static bool Extract(std::vector<std::string>& args, GameOptions& out, std::string& error);
    // Reads the --replay file into `out` (mode, level, the recording) and puts its seed on
    // the engine's options in `args`; false with `error` set when it does not parse.
    static bool LoadReplay(std::vector<std::string>& args, GameOptions& out, std::string& error);
    // Refuses a --record file that would land on the game's own files in the data folder
    // (the engine's options left in `args` say which folder); false with `error` set.
    static bool CheckOutputs(const std::vector<std::string>& args, const GameOptions& options, std::string& error);
    static std::string Usage();
    // Run state for the options: the mode, the level and the screen to open first (empty
    // when the options choose none).
    static std::string Apply(const GameOptions& options);
    // The options of the running program, for the screens that read them.
    static const GameOptions& current() { return current_; }

private:
    static inline GameOptions current_;
};
