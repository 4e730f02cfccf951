#include "platform/services/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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

std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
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
    Log::Info("DataDirectory: made " + QuotedPath(dir) + " owner-only (it was " + ModeText(info.st_mode) + ")");
}

// What an older version left readable by others (its files were 0666 less the umask) is made
// owner-only too. Links are not followed: one where a game file should be is only reported.
void TightenFiles(const std::filesystem::path& dir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::filesystem::path& file = entry.path();
        struct stat info {};
        if (!DataDirectory::IsGameFileName(file.filename().string()) || lstat(file.c_str(), &info) != 0) continue;
        if (S_ISLNK(info.st_mode)) {
            Log::Warning("DataDirectory: " + QuotedPath(file) + " is a symbolic link; it is left alone");
            continue;
        }
        if (!S_ISREG(info.st_mode) || (info.st_mode & 077) == 0 || info.st_uid != geteuid()) continue;
        if (chmod(file.c_str(), 0600) != 0) {
            Log::Warning("DataDirectory: cannot make " + QuotedPath(file) + " owner-only: " + std::strerror(errno));
            continue;
        }
        Log::Info("DataDirectory: made " + QuotedPath(file) + " owner-only (it was " + ModeText(info.st_mode) + ")");
    }
}

}  // namespace

bool DataDirectory::IsGameFileName(const std::string& name) {
    for (const std::string_view own : {"prefs.db", "analytics.log", "notifications.json"})
        if (name.starts_with(own)) return true;
    return false;
}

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

std::optional<std::filesystem::path> DataDirectory::Locate(const std::filesystem::path& overridePath) {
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
    return dir;
}

std::optional<std::filesystem::path> DataDirectory::Prepare(const std::filesystem::path& overridePath) {
    const auto located = Locate(overridePath);
    if (!located) return std::nullopt;
    const std::filesystem::path& dir = *located;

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
    if (missing.empty()) {
        Tighten(dir);
        TightenFiles(dir);
    }
    return dir;
}

}  // namespace engine
