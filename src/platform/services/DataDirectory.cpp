#include "platform/services/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/AppIdentity.h"
#include "platform/core/Log.h"
#include "platform/services/QuotedPath.h"

namespace engine {

namespace {

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// mkdir for one level; the umask could strip owner bits, so the mode is set again after.
bool MakeOwnerOnly(const std::filesystem::path& dir) {
    if (mkdir(dir.c_str(), 0700) != 0) {
        // Someone else (another instance) may have just made it.
        if (errno == EEXIST) return std::filesystem::is_directory(dir);
        Log::Error("DataDirectory: cannot create " + QuotedPath(dir) + ": " + std::strerror(errno));
        return false;
    }
    if (chmod(dir.c_str(), 0700) != 0) {
        Log::Error("DataDirectory: cannot make " + QuotedPath(dir) + " owner-only: " + std::strerror(errno));
        return false;
    }
    return true;
}

// Progress, notifications and the event log are nobody else's business: a folder we own that
// others may enter is made owner-only. A shared folder (sticky, like /tmp) is left alone.
void Tighten(const std::filesystem::path& dir) {
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0 || (info.st_mode & 077) == 0) return;
    if (info.st_uid != geteuid() || (info.st_mode & S_ISVTX) != 0) {
        Log::Warning("DataDirectory: " + QuotedPath(dir) + " is open to other users and not ours to change");
        return;
    }
    if (chmod(dir.c_str(), 0700) != 0) {
        Log::Warning("DataDirectory: cannot make " + QuotedPath(dir) + " owner-only: " + std::strerror(errno));
        return;
    }
    char was[8];
    std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    Log::Info("DataDirectory: made " + QuotedPath(dir) + " owner-only (it was " + was + ")");
}

}  // namespace

std::optional<std::filesystem::path> DataDirectory::DefaultPath() {
    // Relative values are to be ignored, as if unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / AppIdentity::Current().folderName;
    const std::filesystem::path home = HomeDirectory();
    if (home.empty()) {
        Log::Error("DataDirectory: neither XDG_DATA_HOME nor a home directory is known; nowhere to keep data");
        return std::nullopt;
    }
    return home / ".local" / "share" / AppIdentity::Current().folderName;
}

std::optional<std::filesystem::path> DataDirectory::Prepare(const std::filesystem::path& overridePath) {
    std::filesystem::path dir;
    if (overridePath.empty()) {
        auto fallback = DefaultPath();
        if (!fallback) return std::nullopt;
        dir = std::move(*fallback);
    } else {
        std::error_code error;
        dir = std::filesystem::absolute(overridePath, error);
        if (error) {
            Log::Error("DataDirectory: cannot resolve " + QuotedPath(overridePath) + ": " + error.message());
            return std::nullopt;
        }
    }
    dir = dir.lexically_normal();
    if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();  // drop a trailing slash

    // Walk up to the first folder that exists, then create the rest top-down.
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = dir;; at = at.parent_path()) {
        struct stat info {};
        if (stat(at.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                Log::Error("DataDirectory: " + QuotedPath(at) + " is not a directory, so " + QuotedPath(dir) +
                           " cannot be used for data");
                return std::nullopt;
            }
            break;
        }
        if (errno != ENOENT) {
            Log::Error("DataDirectory: cannot reach " + QuotedPath(at) + ": " + std::strerror(errno));
            return std::nullopt;
        }
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!MakeOwnerOnly(*it)) return std::nullopt;
    if (missing.empty()) Tighten(dir);
    return dir;
}

}  // namespace engine
