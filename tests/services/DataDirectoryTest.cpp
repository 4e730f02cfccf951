/*
 * Checks how the save folder is chosen and created. DefaultPath picks a location from the
 * environment, and Prepare creates the given or default folder and returns its path, or logs an
 * error and returns nothing. Folders it creates must be open to the owner only under any of the
 * umasks tried, while an existing folder keeps its mode. Environment, umask and working directory
 * belong to the whole process, so the tests put them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/core/LogCapture.h"
#include "platform/services/DataDirectory.h"

namespace engine {
namespace {

using test::ScopedEnv;
using test::TempDir;

// The mask keeps the set-id and sticky bits as well as the permissions, so a stray one shows up.
// The value returned on failure has bits outside that mask and can never equal a real mode.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return ~0u;
    return info.st_mode & 07777;
}

class ScopedUmask {
public:
    // umask can only be read by setting it, and the old value it returns is what the destructor
    // restores.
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
        // Dereferencing an empty optional is undefined, so the test stops here if there is no
        // path.
        ASSERT_TRUE(path);
        EXPECT_TRUE(path->is_absolute()) << *path;
        EXPECT_EQ(path->filename(), "kestrel-trucks");
        EXPECT_EQ(path->parent_path().filename(), "share");
    }
}

TEST(DataDirectory, CreatesMissingFoldersOwnerOnly) {
    TempDir dir;
    // The masks pull in opposite directions. With 0 nothing is removed from the requested mode,
    // while 0277 would cut 0700 down to 0500 and take away the owner's right to create the next
    // folder inside.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const auto base = dir / ("mask" + std::to_string(mask));
        const auto wanted = base / "a" / "b" / "kestrel-trucks";
        std::optional<std::filesystem::path> got;
        {
            // The inner block restores the umask before the checks and before the next round.
            ScopedUmask scoped(mask);
            got = DataDirectory::Prepare(wanted);
        }
        ASSERT_EQ(got, wanted);
        // Walks up from the innermost folder to the temporary one, so the parents made along the
        // way are checked too.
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

TEST(DataDirectory, LeavesAnExistingFolderAsItIs) {
    TempDir dir;
    const auto existing = dir / "mine";
    ASSERT_EQ(mkdir(existing.c_str(), 0755), 0);
    // mkdir is subject to the umask, so chmod makes sure of exactly 0755.
    ASSERT_EQ(chmod(existing.c_str(), 0755), 0);
    // Appending an empty name adds a trailing slash, which the returned path must not have.
    EXPECT_EQ(DataDirectory::Prepare(existing / ""), existing);
    EXPECT_EQ(ModeOf(existing), 0755u);
}

TEST(DataDirectory, ARelativeFolderIsTakenFromTheWorkingDirectory) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const auto got = DataDirectory::Prepare("saves/./here");
    // Put back before the checks, so a failed one cannot leave later tests in a folder that is
    // about to be deleted.
    std::filesystem::current_path(previous);
    EXPECT_EQ(got, dir / "saves" / "here");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "saves" / "here"));
}

TEST(DataDirectory, AFileInTheWayIsLoggedAndGivesNoFolder) {
    TempDir dir;
    test::WriteBytes(dir / "file", "x");
    // The file blocks the path once as the wanted folder itself and once as its parent; both must
    // give a single error naming the file.
    for (const auto& wanted : {dir / "file", dir / "file" / "below"}) {
        LogCapture log;
        EXPECT_EQ(DataDirectory::Prepare(wanted), std::nullopt);
        EXPECT_EQ(log.Count((dir / "file").string(), LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.lines().size(), 1u) << log.Dump();
    }
}

}  // namespace
}  // namespace engine
