/*
 * Picks a cache folder from the environment, creates it and narrows its mode; failure is reported
 * only as an absent result, with nothing logged.
 */
#include "platform/services/CacheDirectory.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/AppIdentity.h"

namespace engine {

std::optional<std::filesystem::path> CacheDirectory::Prepare() {
    std::filesystem::path dir;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        dir = std::filesystem::path(xdg) / AppIdentity::Current().folderName;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        dir = std::filesystem::path(home) / ".cache" / AppIdentity::Current().folderName;
    else
        return std::nullopt;
    std::error_code ec;
    // An existing folder makes this return false without an error, so ec is tested instead.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) return std::nullopt;
    chmod(dir.c_str(), 0700);
    return dir;
}

}  // namespace engine
