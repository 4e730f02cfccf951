/*
 * Finds the directory the data is read from by trying, in order, an override, the KT_DATA_DIR
 * environment variable, the installed layout beside the executable, and the source tree.
 */
#include "levelplay/GameData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string& OverriddenRoot() {
    static std::string root;
    return root;
}

// The installed layout: <prefix>/bin/kestrel-trucks beside <prefix>/share/kestrel-trucks/data.
std::string InstalledRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path data = exe.parent_path() / ".." / "share" / "kestrel-trucks" / "data";
    if (!std::filesystem::is_directory(data, ec)) return {};
    return data.lexically_normal().string();
}

}  // namespace

std::string GameData::Root() {
    if (!OverriddenRoot().empty()) return OverriddenRoot();
    if (const char* env = std::getenv("KT_DATA_DIR"); env && *env) return env;
    // Looked up once and kept, an empty result included, whereas the override and the environment
    // are checked again on later calls.
    static const std::string installed = InstalledRoot();
    if (!installed.empty()) return installed;
    return KT_SOURCE_DIR "/data";
}

void GameData::OverrideRoot(const std::string& root) { OverriddenRoot() = root; }
