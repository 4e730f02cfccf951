#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps what it writes to the device (the store, logs, pending notifications).
class DataDirectory {
public:
    // $XDG_DATA_HOME/<folder> when that is an absolute path, else $HOME/.local/share/<folder>
    // (the account's home when HOME is unset), <folder> being the program's AppIdentity
    // folder name. Absent, with
    // an error logged, when no home can be found.
    static std::optional<std::filesystem::path> DefaultPath();

    // The given directory (the --data-dir option, made absolute) or, when it is empty, the
    // default one, as it would be prepared; nothing is created. Absent, with an error logged,
    // when it cannot be found.
    static std::optional<std::filesystem::path> Locate(const std::filesystem::path& overridePath = {});

    // Whether a file of this name in the data directory is one the game writes (the store and
    // its journals and lock, the event log, pending notifications, their temporary and
    // set-aside copies).
    static bool IsGameFileName(const std::string& name);

    // The given directory (the --data-dir option) or, when it is empty, the default one, made
    // to exist: folders that are missing are created owner-only (0700), and an existing one of
    // ours that others may enter is tightened to 0700 and the game's files in it to 0600
    // (logged; links are left alone). Absent, with an error logged,
    // when it cannot be found or created.
    static std::optional<std::filesystem::path> Prepare(const std::filesystem::path& overridePath = {});
};

}  // namespace engine
