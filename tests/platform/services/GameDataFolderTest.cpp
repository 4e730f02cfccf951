/*
 * Runs the built game as a separate process on a prepared data folder and judges it by exit code,
 * output and the files left behind. Each test first stores some progress, then calls RunGame, then
 * reopens the store to see that the progress survived. The store is closed before the game starts
 * and opened again only after it ends, so the two processes do not hold it together. Without
 * KT_TEST_BIN_DIR the tests are skipped.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/PrefStore.h"
#include "support/TempDir.h"

// The game started as a player starts it, on a data folder made for each case.
namespace engine {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;
};

// Waits for the game to end and returns its exit code with stdout and stderr together. The options
// reach the shell unquoted, so one string can hold several, but no path in it may contain a space.
// KT_TEST_BIN_DIR must be set, which the fixture's SetUp ensures.
GameRun RunGame(const std::string& options, const fs::path& scratch) {
    const fs::path log = scratch / "game.log";
    const std::string cmd =
        std::string(std::getenv("KT_TEST_BIN_DIR")) + "/kestrel-trucks " + options + " > " + log.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    // Death by a signal is folded into the code the way shells do it, so signal 11 gives 139.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), test::ReadBytes(log)};
}

// lstat does not follow links, so a symbolic link reports its own mode and not its target's.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
}

struct GameDataFolderTest : ::testing::Test {
    test::TempDir scratch;
    // Built from scratch, so it must stay declared after it.
    fs::path data = scratch / "data";
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!std::getenv("KT_TEST_BIN_DIR")) GTEST_SKIP() << "KT_TEST_BIN_DIR is not set (run through ctest)";
        fs::create_directories(data);
    }
    // A player's progress: a balance and the stars of four levels.
    void SaveProgress() const {
        auto store = PrefStore::Open(data / "prefs.db");
        store->SetInt("Coins", 8500);
        for (int level = 1; level <= 4; ++level) store->SetInt("Derby_Level" + std::to_string(level) + "_Stars", 3);
    }
    void ExpectProgressKept(const std::string& what) const {
        auto store = PrefStore::Open(data / "prefs.db");
        EXPECT_EQ(store->GetInt("Coins"), 8500) << what;
        // Level 4 is the last value SaveProgress writes, so finding it shows that the later writes
        // survived too.
        EXPECT_EQ(store->GetInt("Derby_Level4_Stars"), 3) << what;
    }
};

TEST_F(GameDataFolderTest, AnOutputOntoTheGamesOwnFilesIsRefusedAndTheProgressKept) {
    SaveProgress();
    const std::string dataDir = " --data-dir " + data.string();
    fs::create_symlink(data / "prefs.db", scratch / "link-to-store");
    // A hard link has a path of its own and is no symbolic link, so only comparing the identity of
    // the files can reveal that it is the store.
    fs::create_hard_link(data / "prefs.db", scratch / "hard-link-to-store");
    const std::string run = "--headless --frames 30 --mode 0 --autoplay" + dataDir + " --record ";
    // The test has not created several of these files, such as the journal and the notification
    // list, so their names alone must be enough for a refusal.
    const std::string cases[] = {
        run + (data / "prefs.db").string(),
        run + (data / "prefs.db-journal").string(),
        run + (data / "prefs.db-wal").string(),
        run + (data / "prefs.db-shm").string(),
        run + (data / "prefs.db.lock").string(),
        run + (data / "analytics.log").string(),
        run + (data / "notifications.json").string(),
        run + (scratch / "link-to-store").string(),
        run + (scratch / "hard-link-to-store").string(),
        // Spelled another way, through the folder's parent.
        run + (data / ".." / "data" / "prefs.db").string(),
        "--after 0" + dataDir + " --screenshot " + (data / "prefs.db").string(),
        "--after 0" + dataDir + " --screenshot " + (scratch / "link-to-store").string(),
    };
    for (const std::string& options : cases) {
        const GameRun game = RunGame(options, scratch.path());
        EXPECT_EQ(game.exitCode, 2) << options << "\n" << game.output;
        EXPECT_NE(game.output.find("refused"), std::string::npos) << options << "\n" << game.output;
        // Checked after every case, so a failure names the options that did the damage.
        ExpectProgressKept(options);
    }
    // Elsewhere, the recording is written.
    const GameRun game = RunGame(run + (scratch / "run.rec").string(), scratch.path());
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_TRUE(fs::is_regular_file(scratch / "run.rec"));
    ExpectProgressKept("a recording elsewhere");
}

TEST_F(GameDataFolderTest, FilesAnOlderVersionLeftOpenAreMadeOwnerOnlyAndLinksLeftAlone) {
    SaveProgress();
    test::WriteBytes(data / "analytics.log", "2026-12-23 09:05:07.000\tMoreGames\n");
    test::TempDir elsewhere;
    test::WriteBytes(elsewhere / "victim.json", "{}");
    // 0644 differs from the 0600 given to the game's own files, so a mode change made through the
    // link would be visible.
    fs::permissions(elsewhere / "victim.json", fs::perms(0644));
    fs::create_symlink(elsewhere / "victim.json", data / "notifications.json");
    fs::permissions(data, fs::perms(0755));
    // Setting permissions follows links, so notifications.json is left out; including it would
    // change the victim's mode.
    for (const char* name : {"prefs.db", "analytics.log"}) fs::permissions(data / name, fs::perms(0666));

    const GameRun game = RunGame("--headless --frames 5 --data-dir " + data.string(), scratch.path());
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(data / "prefs.db"), 0600u);
    EXPECT_EQ(ModeOf(data / "analytics.log"), 0600u);
    EXPECT_TRUE(fs::is_symlink(data / "notifications.json"));
    EXPECT_EQ(ModeOf(elsewhere / "victim.json"), 0644u);
    EXPECT_EQ(test::ReadBytes(elsewhere / "victim.json"), "{}");
    EXPECT_NE(game.output.find("notifications.json\" is a symbolic link"), std::string::npos) << game.output;
    ExpectProgressKept("after the start");
}

}  // namespace
}  // namespace engine
