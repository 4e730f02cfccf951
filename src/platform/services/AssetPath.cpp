/*
 * Finds the data folder by trying places in a fixed order. Nothing is cached, so each Root() call
 * reads the environment and the disk again.
 */
#include "platform/services/AssetPath.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/AppIdentity.h"

namespace engine {

std::filesystem::path AssetPath::ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path AssetPath::RootFor(const std::filesystem::path& programFolder) {
    if (const char* env = std::getenv("KT_DATA_DIR"); env && *env) return env;
    if (!programFolder.empty()) {
        // A program folder /opt/game/bin leads to /opt/game/share, then the identity's folder and
        // data.
        const auto installed = programFolder.parent_path() / "share" / AppIdentity::Current().folderName / "data";
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    // The last resort is returned without checking that it exists.
    return std::filesystem::path(KT_SOURCE_DIR) / "data";
}

std::filesystem::path AssetPath::Root() { return RootFor(ProgramFolder()); }

}  // namespace engine
