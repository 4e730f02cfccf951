/*
 * Runs a preference store on a small mounted disk that is made read-only, full or nearly full, and
 * checks what is loaded, kept in memory and written. SaveProgress leaves a known set of entries
 * behind and ExpectProgress checks for that same set, so the two must change together. The tests
 * then change the state of the disk, open or keep using a store, and compare its values,
 * persistent() and the captured log. Where the disk cannot be mounted, the tests are skipped.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "SmallFileSystem.h"
#include "platform/core/LogCapture.h"
#include "platform/services/PrefStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test::SmallFileSystem;
using test::TempDir;

// A store on a small file system of its own, so a test can fill it or make it read-only.
class PrefStoreDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        disk_ = SmallFileSystem::Mount(dir_ / "disk", 1 << 20, &whyNot);
        // A skip in SetUp keeps the test body from running, so the tests may use disk_ without
        // checking it.
        if (!disk_) GTEST_SKIP() << whyNot;
    }
    std::filesystem::path file() const { return disk_->path() / "prefs.db"; }

    // Progress a player earned, left the way a normal exit leaves it, or the way a kill
    // does (the journal and its index still beside the file).
    void SaveProgress(bool killed) {
        if (!killed) {
            auto store = PrefStore::Open(file());
            for (int i = 0; i < 40; ++i) store->SetInt("STARS_1_" + std::to_string(i), i % 3 + 1);
            store->SetInt("Coins", 7300);
            return;
        }
        // The writes happen in a child process, because a store destroyed in this one would be
        // closed normally.
        const pid_t child = fork();
        if (child == 0) {
            LogCapture quiet;
            auto store = PrefStore::Open(file());
            for (int i = 0; i < 40; ++i) store->SetInt("STARS_1_" + std::to_string(i), i % 3 + 1);
            store->SetInt("Coins", 7300);
            // _exit runs no destructors, so the store is never closed. The exit code is 0 only if
            // the journal is still there, which makes the parent's check prove that the setup
            // worked.
            _exit(std::filesystem::exists(file().string() + "-wal") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    static void ExpectProgress(const PrefStore& store) {
        // The fallback 4500 differs from the saved 7300, so a lost Coins entry fails. The size is
        // 40 stars plus Coins.
        EXPECT_EQ(store.GetInt("Coins", 4500), 7300);
        EXPECT_EQ(store.size(), 41u);
        for (int i = 0; i < 40; ++i) ASSERT_EQ(store.GetInt("STARS_1_" + std::to_string(i)), i % 3 + 1) << i;
    }

    // Declared before disk_, so it is destroyed after it and the directory outlives the file
    // system mounted inside it.
    TempDir dir_;
    std::unique_ptr<SmallFileSystem> disk_;
};

TEST_F(PrefStoreDisk, SavedProgressLoadsFromAReadOnlyMountAndNewWritesStayInMemory) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "after a kill" : "after a normal exit");
        // The previous round left the mount read-only, and the old files cannot be removed until
        // that is undone.
        ASSERT_TRUE(disk_->SetReadOnly(false));
        for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(file().string() + suffix);
        SaveProgress(killed);
        ASSERT_TRUE(disk_->SetReadOnly(true));

        LogCapture log;
        auto store = PrefStore::Open(file());
        ExpectProgress(*store);
        EXPECT_FALSE(store->persistent());
        store->SetInt("Coins", 8300);
        store->SetString("MUD_UNLOCK_TIME_", "-8584975396854775808");
        store->Save();
        EXPECT_EQ(store->GetInt("Coins"), 8300);
        // One warning covers the open, both writes and the Save; later calls must not repeat it.
        ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.lines()[0].text.find("read-only"), std::string::npos) << log.Dump();
    }
}

TEST_F(PrefStoreDisk, SavedProgressLoadsFromAFullDisk) {
    SaveProgress(false);
    disk_->Fill(0);
    LogCapture log;
    auto store = PrefStore::Open(file());
    ExpectProgress(*store);
    // The write must succeed in memory, and the log checks below allow no second line for it.
    store->SetInt("Coins", 8300);
    EXPECT_EQ(store->GetInt("Coins"), 8300);
    EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Count("cannot write", LogLevel::Warning), 1) << log.Dump();
}

TEST_F(PrefStoreDisk, ANearlyFullDiskKeepsTakingWrites) {
    {
        auto store = PrefStore::Open(file());
        for (int i = 0; i < 20; ++i) store->SetInt("STARS_1_" + std::to_string(i), 0);
    }
    disk_->Fill(300 * 1024);
    LogCapture log;
    auto store = PrefStore::Open(file());
    ASSERT_TRUE(store->persistent()) << log.Dump();
    // The same 20 keys are rewritten, so the data hardly grows; what could eat up the disk is a
    // journal that is never folded back into the file.
    for (int i = 0; i < 2000; ++i) {
        store->SetInt("STARS_1_" + std::to_string(i % 20), i);
        ASSERT_TRUE(store->persistent()) << "write " << i << "\n" << log.Dump();
    }
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
    store.reset();
    store = PrefStore::Open(file());
    // The last pass over the keys is writes 1980 to 1999, so key 7 ends at 1987.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt("STARS_1_" + std::to_string(i)), 1980 + i);
}

TEST_F(PrefStoreDisk, AFullDiskCostsOnlyTheWritesThatDoNotFitAndSaveCatchesUp) {
    auto store = PrefStore::Open(file());
    for (int i = 0; i < 20; ++i) store->SetInt("STARS_1_" + std::to_string(i), 0);
    LogCapture log;
    disk_->Fill(0);
    // Keys the file already holds still fit once the journal is folded in; new keys may not.
    int refused = 0;
    // Each pass rewrites a key the file already has and adds a new one of 200 characters, so the
    // need for space keeps growing.
    for (int i = 0; i < 300; ++i) {
        store->SetInt("STARS_1_" + std::to_string(i % 20), i);
        store->SetString("Long" + std::to_string(i), std::string(200, 'x'));
        refused += store->persistent() ? 0 : 1;
    }
    EXPECT_GT(refused, 0);
    EXPECT_LE(log.Count("keeping changes in memory", LogLevel::Error), 1) << log.Dump();
    // Write 299 was the last to key 19 (299 % 20), and memory must show it whether or not it
    // reached the disk.
    EXPECT_EQ(store->GetInt("STARS_1_19"), 299);

    disk_->Unfill();
    // With space available again, one Save has to write out everything that was held back and make
    // the store persistent.
    store->Save();
    EXPECT_TRUE(store->persistent()) << log.Dump();
    store.reset();
    store = PrefStore::Open(file());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt("STARS_1_" + std::to_string(i)), 280 + i);
    EXPECT_EQ(store->GetString("Long299"), std::string(200, 'x'));
    // 20 stars and 300 long strings, so no refused write is missing after the reopen.
    EXPECT_EQ(store->size(), 320u);
}

}  // namespace
}  // namespace engine
