/*
 * Gives the reason an output path must not be used: it is the data folder, lies inside it, or is a
 * hard link to a game file there. An empty string means no objection. Both paths are resolved
 * first, so links and relative spellings compare alike.
 */
#include "platform/services/OutputFile.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/services/DataDirectory.h"
#include "platform/services/QuotedPath.h"

namespace engine {

namespace {

// The path with every link that exists along it resolved; the rest kept as written.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path.lexically_normal();
    // weakly_canonical accepts a path whose end does not exist yet, as may be so for an output
    // file.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

bool Inside(const std::filesystem::path& file, const std::filesystem::path& dir) {
    const auto rel = file.lexically_relative(dir);
    // Compares whole components: against /data, /data/a gives "a" and counts as inside, while
    // /data2/a gives "../data2/a" and does not.
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

}  // namespace

std::string OutputFile::Refusal(const std::filesystem::path& output, const std::filesystem::path& dataDir) {
    const std::filesystem::path file = Resolved(output);
    const std::filesystem::path dir = Resolved(dataDir);
    if (Inside(file, dir) || file == dir)
        return QuotedPath(output) + " is in the game's data folder " + QuotedPath(dir) + "; choose a file elsewhere";
    // A hard link elsewhere to one of the game's files is that file.
    struct stat target {};
    if (stat(file.c_str(), &target) != 0) return {};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        struct stat own {};
        // Inode numbers are unique only within one device, so both must match.
        if (DataDirectory::IsGameFileName(entry.path().filename().string()) && stat(entry.path().c_str(), &own) == 0 &&
            own.st_dev == target.st_dev && own.st_ino == target.st_ino)
            return QuotedPath(output) + " is the game's " + QuotedPath(entry.path()) + "; choose a file elsewhere";
    }
    return {};
}

}  // namespace engine
