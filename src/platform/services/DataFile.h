#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The careful file operations of the data directory. Every file made here is owner-only
// (0600, whatever the umask); errors come back as text naming the real cause.
class DataFile {
public:
    // Creates a new, empty, owner-only file named after `beside` (never an existing name, never
    // through a link); its descriptor, and its name in `temp`, or -1 with errno set.
    static int CreateTemporary(const std::filesystem::path& beside, std::filesystem::path* temp);

    // Renames without ever replacing an existing file; false with errno's value in `error`.
    static bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int* error);

    // Moves `file` to the first free name of `file` + `suffix` + "-1", "-2", ...; absent, with
    // the reason, when it cannot be moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                                          std::string* reason);

    // Replaces the file's content in one step: written and synced beside it, then renamed over
    // it, so a crash leaves the old content or the new. False with the reason on failure; a
    // symbolic link at `file` is left alone.
    static bool Replace(const std::filesystem::path& file, std::string_view content, std::string* reason);

    // Appends one line (`line` without its newline), whole or not at all. A last line torn by a
    // crash is ended first, so the new line never joins it. False with the reason on failure;
    // a symbolic link at `file` is left alone.
    static bool AppendLine(const std::filesystem::path& file, std::string_view line, std::string* reason);
};

}  // namespace engine
