/*
 * Tests recorded runs at three depths: the text format by itself, the command-line options that
 * record and replay, and the built game started as a separate process. InputRecording::Parse turns
 * the text into something that can be asked for its buttons frame by frame. Extract takes the
 * options off the command line, and LoadReplay then puts the recording's mode, level and seed in
 * place. Tests that start the game need KT_TEST_BIN_DIR and skip without it. The closing ones
 * compare the state lines of two runs, so they fail when a run stops being repeatable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/GameCommandLine.h"
#include "driver/InputRecording.h"

namespace {

namespace fs = std::filesystem;

// A scratch file under the temporary folder, removed afterwards.
struct ScratchFile {
    fs::path path;
    explicit ScratchFile(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {}
    ~ScratchFile() {
        // Taking an error code instead of an exception matters here: a throw out of a destructor
        // ends the program.
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete for the next reader.
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
};

// Each buttons line gives a frame and the mask that holds from there on: 0 up to frame 4, 1 for
// frames 5 to 8, 9 for frames 9 to 29, then 0. The play at 9 stands before the buttons at 9, and
// ToText has to keep that order for the round trip to match.
const char* kGood =
    "kestrel-recording 1\nmode 3\nlevel 2\ntruck 4\nseed 77\n"
    "buttons 5 1\nplay 9\nbuttons 9 9\nbuttons 30 0\nend 40\n";

TEST(InputRecording, ReadsWhatItWritesAndAnswersPerFrame) {
    std::string error;
    auto r = InputRecording::Parse(kGood, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->mode, 3);
    EXPECT_EQ(r->level, 2);
    EXPECT_EQ(r->truck, 4);
    EXPECT_EQ(r->seed, 77u);
    EXPECT_EQ(r->frames, 40);
    EXPECT_EQ(r->MaskAt(0), 0);
    EXPECT_EQ(r->MaskAt(5), 1);
    EXPECT_EQ(r->MaskAt(29), 9);
    EXPECT_EQ(r->MaskAt(35), 0);
    EXPECT_TRUE(r->PlayAt(9));
    EXPECT_FALSE(r->PlayAt(10));
    EXPECT_EQ(r->ToText(), kGood);

    // Only changes are kept.
    InputRecording w;
    // Frames 0 to 3 have mask 1 and frames 4 to 9 have mask 3, so ten notes leave two entries.
    for (int f = 0; f < 10; ++f) w.NoteButtons(f, f < 4 ? 1 : 3);
    EXPECT_EQ(w.buttons.size(), 2u);
}

TEST(InputRecording, RefusesWhatIsNotAWholeRecording) {
    const std::string head = "kestrel-recording 1\nmode 0\nlevel 1\ntruck 0\nseed 1\n";
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {"", "empty recording"},
        {"hello\n", "line 1: not a recording (expected 'kestrel-recording 1')"},
        {"kestrel-recording 2\n", "line 1: recording version 2 is not supported"},
        {"kestrel-recording 1\nmode 9\n", "line 2: bad mode '9'"},
        {"kestrel-recording 1\nlevel 0\n", "line 2: bad level '0'"},
        {"kestrel-recording 1\nmode 1\nmode 1\n", "line 3: 'mode' given twice"},
        {"kestrel-recording 1\nbuttons 1 1\n", "line 2: mode, level, truck and seed come first"},
        {head + "buttons 4 1\nbuttons 2 0\nend 5\n", "line 7: frame 2 comes after frame 4"},
        {head + "buttons 4 32\nend 5\n", "line 6: 'buttons' takes a frame and a mask of 0 to 31"},
        {head + "buttons x 1\nend 5\n", "line 6: bad frame number"},
        {head + "jump 3\nend 5\n", "line 6: unknown entry 'jump'"},
        {head + "buttons 4 1\n", "the recording has no 'end' line (cut short?)"},
        {head + "end 5\nplay 6\n", "line 7: text after 'end'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ReplayOptions, AreTakenOffTheLineAndARecordingThatDoesNotParseIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"kt", "--autoplay", "--record", "run.txt", "--mode", "1"}, ""},
        {{"kt", "--record"}, "--record needs a value"},
        {{"kt", "--replay", "--headless"}, "--replay needs a file name, not '--headless'"},
        {{"kt", "--replay", "a.txt", "--mode", "2"},
         "--replay takes the mode and the level from the recording, and drives itself"},
        {{"kt", "--replay", "a.txt", "--autoplay"},
         "--replay takes the mode and the level from the recording, and drives itself"},
        {{"kt", "--replay", "a.txt", "--record", "a.txt"}, "--record would overwrite the recording being replayed"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        GameOptions options;
        std::string error;
        // Extract must succeed exactly when the row expects no error. It works on a copy because
        // it takes the options it recognises out of the list.
        EXPECT_EQ(GameCommandLine::Extract(args, options, error), c.error.empty()) << c.args[1];
        EXPECT_EQ(error, c.error);
    }

    ScratchFile bad("kt-bad-recording");
    bad.Write("kestrel-recording 1\nmode 0\n");
    std::vector<std::string> args{"kt", "--replay", bad.path.string(), "--seed", "5"};
    GameOptions options;
    std::string error;
    // Extract accepts the option without judging what the recording holds. That is left to
    // LoadReplay, which names the file in its refusal.
    ASSERT_TRUE(GameCommandLine::Extract(args, options, error)) << error;
    EXPECT_FALSE(GameCommandLine::LoadReplay(args, options, error));
    EXPECT_EQ(error, "--replay refused: " + bad.path.string() + ": the recording has no 'end' line (cut short?)");

    ScratchFile good("kt-good-recording");
    good.Write(kGood);
    args = {"kt", "--replay", good.path.string(), "--seed", "5", "--headless"};
    options = GameOptions{};
    ASSERT_TRUE(GameCommandLine::Extract(args, options, error)) << error;
    ASSERT_TRUE(GameCommandLine::LoadReplay(args, options, error)) << error;
    EXPECT_EQ(options.mode, 3);
    EXPECT_EQ(options.level, 2);
    ASSERT_TRUE(options.recording);
    // The recording's seed replaces the one asked for.
    EXPECT_EQ(args, (std::vector<std::string>{"kt", "--headless", "--seed", "77"}));
}

TEST(ReplayOptions, TheGameRefusesABadRecordingAtStartUp) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    ScratchFile bad("kt-garbage-recording");
    bad.Write("not a recording\n");
    const std::string cmd = std::string(binDir) + "/kestrel-trucks --headless --frames 1 --replay " +
                            bad.path.string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // system gives a wait status, and an exit code can be read from it only if the command ended
    // normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(ReplayOptions, WhatIsNotAWholeRecordingFileIsRefusedWithExit2AndAReason) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    const fs::path dir = fs::temp_directory_path() / ("kt-replay-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string head = "kestrel-recording 1\nmode 0\nlevel 1\ntruck 0\nseed 1\n";
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string fifo = (dir / "fifo").string();
    // Opening a fifo for reading normally waits for a writer, and none comes here, so the game has
    // to refuse it by its type.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (dir / "large").string();
    std::ofstream(large).close();
    // Sixteen times the limit, made by setting the size instead of writing 64 MiB out.
    fs::resize_file(large, 64 * 1024 * 1024);
    struct Case {
        std::string file, message;
    };
    const Case cases[] = {
        {write("spaces", head + "   \nend 5\n"), "line 6: a line of only blanks"},
        {write("tab", head + "buttons 1 1\n\t\nend 5\n"), "line 7: a line of only blanks"},
        {write("cr", head + "\r\r\nend 5\n"), "line 6: a line of only blanks"},
        {"/dev/zero", "'/dev/zero' is not a regular file"},
        {fifo, "is not a regular file"},
        {dir.string(), "is not a regular file"},
        {large, "is larger than a recording can be (4 MiB)"},
    };
    for (const Case& c : cases) {
        const fs::path log = dir / "game.log";
        // The time limit only stops a run that would hang: the answer comes in well under a second.
        const std::string cmd = "timeout 20 " + std::string(binDir) +
                                "/kestrel-trucks --headless --frames 1 --replay " + c.file + " > " + log.string() +
                                " 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.file;
        // timeout ends with 124 when it has to stop the game, so a hang fails here too.
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.file;
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(output.find(c.message), std::string::npos) << c.file << ": " << output;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// Runs the game headless in its own process (so it starts from a clean slate, as a player's
// run does) and returns the lines in which the recorder or the replay tell how the run
// stands ("frame N, outcome ..., player (x, y, z), ...").
std::vector<std::string> RunGame(const std::string& options, const fs::path& log) {
    // Callers check for the variable first, as a null pointer can't be made into a string.
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    const std::string cmd =
        std::string(binDir) + "/kestrel-trucks --headless " + options + " > " + log.string() + " 2>&1";
    // EXPECT and not ASSERT, which returns without a value and so can't be used in a function that
    // returns one.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> lines;
    std::ifstream in(log);
    // The words up to the frame number are cut off, so a line from the recorder and one from the
    // replay compare equal when the run stood the same. Both then begin with the number itself,
    // such as 1800.
    for (std::string line; std::getline(in, line);)
        for (const char* who : {"InputRecorder: frame ", "InputReplay: frame "})
            if (auto at = line.find(who); at != std::string::npos) lines.push_back(line.substr(at + std::strlen(who)));
    return lines;
}

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("kt-replay-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string At(const std::string& name) const { return (dir / name).string(); }
};

TEST(Replay, TwoHeadlessRunsWithTheSameSeedEndTheSame) {
    if (!std::getenv("KT_TEST_BIN_DIR")) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    Scratch s;
    // Half a minute of ramming and being rammed.
    const std::string run = "--autoplay --mode 0 --level 2 --frames 1800 --seed 5 ";
    // Each run has its own data folder and recording, so the second can't start from anything the
    // first left there.
    const auto a = RunGame(run + "--data-dir " + s.At("a") + " --record " + s.At("a.rec"), s.dir / "a.log");
    const auto b = RunGame(run + "--data-dir " + s.At("b") + " --record " + s.At("b.rec"), s.dir / "b.log");
    // Two empty lists would be equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The last line has to mention an opponent, so that the comparison covers more than the
    // player.
    EXPECT_NE(a.back().find("Opponent"), std::string::npos) << a.back();
}

TEST(Replay, ARecordedRunPlaysBackToTheSameOutcomeAndPlaces) {
    if (!std::getenv("KT_TEST_BIN_DIR")) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
    Scratch s;
    // A stunt race past its finish, and a stretch of arena with contacts between trucks.
    for (const std::string& level :
         {std::string("--mode 3 --level 1 --frames 2400"), std::string("--mode 0 --level 1 --frames 1500")}) {
        const std::string rec = s.At("run.rec");
        const auto recorded = RunGame(
            "--autoplay " + level + " --seed 9 --data-dir " + s.At("rec") + " --record " + rec, s.dir / "rec.log");
        std::string error;
        auto recording = InputRecording::Load(rec, error);
        // Loaded here as well, to show that the file keeps the seed asked for and a single play.
        ASSERT_TRUE(recording) << error;
        EXPECT_EQ(recording->seed, 9u);
        EXPECT_EQ(recording->plays.size(), 1u);
        // Another seed asked for changes nothing: the recording's is used.
        const auto replayed = RunGame("--replay " + rec + " --seed 3 --data-dir " + s.At("rep"), s.dir / "rep.log");
        ASSERT_FALSE(recorded.empty()) << level;
        EXPECT_EQ(recorded, replayed) << level;
        if (level.find("--mode 3") != std::string::npos) {
            // The race is decided within the recording, and the replay decides it the same way.
            EXPECT_EQ(recorded.front().find("outcome none"), std::string::npos) << recorded.front();
            // The first line already has an outcome, so a second one shows the two runs still
            // agreeing after the race was decided.
            EXPECT_GE(recorded.size(), 2u);
        }
    }
}

}  // namespace
