/*
 * Exercises how the player's data folder is chosen, created and kept private, using real folders
 * below a TempDir and reading their permission bits back. DefaultPath only computes a path from
 * the environment, while Prepare also creates or tightens the folder and returns nothing when it
 * cannot. Environment variables, the umask and the working directory belong to the whole process,
 * so each test that changes one puts it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ScopedEnv.h"
#include "platform/core/LogCapture.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/services/PrefStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test::ScopedEnv;
using test::TempDir;

// Follows symbolic links and keeps the set-id and sticky bits along with the nine permission bits.
// A failed stat gives ~0u, which equals no real mode, so a missing path fails the comparison.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return ~0u;
    return info.st_mode & 07777;
}

// Sets the process umask for one scope. umask() returns the mask it replaces, and that is what the
// destructor restores.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }

private:
    mode_t previous_;
};

TEST(DataDirectory, DefaultFollowsXdgDataHomeThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DataDirectory::DefaultPath(), std::filesystem::path("/xdg/data/kestrel-trucks"));
    }
    // An empty or relative XDG_DATA_HOME counts as unset.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        ScopedEnv xdg("XDG_DATA_HOME", value);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DataDirectory::DefaultPath(), std::filesystem::path("/home/player/.local/share/kestrel-trucks"))
            << (value ? value : "(unset)");
    }
    {
        // Without HOME the account's home directory stands in.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        const auto path = DataDirectory::DefaultPath();
        // The account's real home is not known here, so only the shape is checked: an absolute
        // path ending in share/kestrel-trucks.
        ASSERT_TRUE(path);
        EXPECT_TRUE(path->is_absolute()) << *path;
        EXPECT_EQ(path->filename(), "kestrel-trucks");
        EXPECT_EQ(path->parent_path().filename(), "share");
    }
}

TEST(DataDirectory, CreatesMissingFoldersOwnerOnly) {
    TempDir dir;
    // 0277 is the hard case: a folder requested as 0700 comes out as 0500, in which an ordinary
    // user cannot create the next level. Reaching 0700 at each level therefore takes more than
    // passing that mode to mkdir.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const auto base = dir / ("mask" + std::to_string(mask));
        const auto wanted = base / "a" / "b" / "kestrel-trucks";
        std::optional<std::filesystem::path> got;
        {
            ScopedUmask scoped(mask);
            got = DataDirectory::Prepare(wanted);
        }
        ASSERT_EQ(got, wanted);
        // Walks up from the deepest folder and stops before the TempDir, so all four new levels
        // are checked, the mask folder included.
        for (auto at = wanted; at != dir.path(); at = at.parent_path()) EXPECT_EQ(ModeOf(at), 0700u) << at;
    }
}

TEST(DataDirectory, UsesTheDefaultWhenNoFolderIsGiven) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "share").c_str());
    EXPECT_EQ(DataDirectory::Prepare(), dir / "share" / "kestrel-trucks");
    EXPECT_EQ(ModeOf(dir / "share"), 0700u);
    EXPECT_EQ(ModeOf(dir / "share" / "kestrel-trucks"), 0700u);
}

TEST(DataDirectory, TightensAnExistingFolderOfOursToOwnerOnly) {
    TempDir dir;
    const auto existing = dir / "mine";
    ASSERT_EQ(mkdir(existing.c_str(), 0755), 0);
    for (const mode_t loose : {mode_t{0755}, mode_t{0777}, mode_t{0701}}) {
        // chmod is not cut by the umask as mkdir's mode is, so the folder really has the loose
        // mode.
        ASSERT_EQ(chmod(existing.c_str(), loose), 0);
        LogCapture log;
        // The trailing slash made by / "" must not show up in the returned path.
        EXPECT_EQ(DataDirectory::Prepare(existing / ""), existing);
        EXPECT_EQ(ModeOf(existing), 0700u);
        EXPECT_EQ(log.Count("owner-only", LogLevel::Info), 1) << log.Dump();
    }
    LogCapture log;
    EXPECT_EQ(DataDirectory::Prepare(existing), existing);
    EXPECT_TRUE(log.lines().empty()) << "an owner-only folder is not news: " << log.Dump();
}

TEST(DataDirectory, LeavesASharedFolderAlone) {
    TempDir dir;
    const auto shared = dir / "shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    // The test above has plain 0777 tightened. The sticky bit, as on /tmp, is the difference that
    // marks this folder as shared.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    LogCapture log;
    EXPECT_EQ(DataDirectory::Prepare(shared), shared);
    EXPECT_EQ(ModeOf(shared), 01777u);
    EXPECT_EQ(log.Count("not ours to change", LogLevel::Warning), 1) << log.Dump();
}

TEST(DataDirectory, EverythingTheGameWritesThereIsOwnerOnlyWhateverTheUmask) {
    TempDir dir;
    // With a umask of 0 nothing is masked off, so the 0600 modes below must come from the writing
    // code itself.
    ScopedUmask open(0);
    const auto data = DataDirectory::Prepare(dir / "kestrel-trucks");
    ASSERT_TRUE(data);
    {
        auto store = PrefStore::Open(*data / PrefStore::kFileName);
        store->SetInt("Coins", 5500);
        // The side files are checked while the store is open, because a write-ahead-log database
        // normally removes them on its last close.
        EXPECT_EQ(ModeOf(*data / "prefs.db-wal"), 0600u);
        EXPECT_EQ(ModeOf(*data / "prefs.db-shm"), 0600u);
        NotificationScheduler::InDataDirectory(*data)->Schedule(LocalNotification{}, TimeSpan(0, 1, 0, 0));
        AnalyticsFileSink::InDataDirectory(*data)->LogEvent("Play");
    }
    for (const char* name : {"prefs.db", "prefs.db.lock", "notifications.json", "analytics.log"})
        EXPECT_EQ(ModeOf(*data / name), 0600u) << name;
    EXPECT_EQ(ModeOf(*data), 0700u);
}

TEST(DataDirectory, ARelativeFolderIsTakenFromTheWorkingDirectory) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const auto got = DataDirectory::Prepare("saves/./here");
    // Restored before the checks, so the process is not left standing in a folder that TempDir is
    // about to delete.
    std::filesystem::current_path(previous);
    EXPECT_EQ(got, dir / "saves" / "here");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "saves" / "here"));
}

TEST(DataDirectory, AFileInTheWayIsLoggedAndGivesNoFolder) {
    TempDir dir;
    test::WriteBytes(dir / "file", "x");
    // The second path fails one level further down, yet the single error must still contain the
    // path of the file that blocks it.
    for (const auto& wanted : {dir / "file", dir / "file" / "below"}) {
        LogCapture log;
        EXPECT_EQ(DataDirectory::Prepare(wanted), std::nullopt);
        EXPECT_EQ(log.Count((dir / "file").string(), LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    }
}

}  // namespace
}  // namespace engine
