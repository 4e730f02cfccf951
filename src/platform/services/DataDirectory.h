#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the game keeps what it writes to the device (the store, logs, pending notifications).
class DataDirectory {
public:
    // $XDG_DATA_HOME/<folder> when that is an absolute path, else $HOME/.local/share/<folder>
    // (the account's home when HOME is unset), <folder> being the program's AppIdentity
    // folder name. Absent, with
    // an error logged, when no home can be found.
    static std::optional<std::filesystem::path> DefaultPath();

    // The given directory (the --data-dir option) or, when it is empty, the default one, made
    // to exist: folders that are missing are created owner-only (0700), and an existing one of
    // ours that others may enter is tightened to 0700 (logged). Absent, with an error logged,
    // when it cannot be found or created.
    static std::optional<std::filesystem::path> Prepare(const std::filesystem::path& overridePath = {});
};

}  // namespace engine
