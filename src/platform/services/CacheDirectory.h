#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the program keeps what it can make again (synthesised sounds, baked meshes):
// $XDG_CACHE_HOME/<folder> when that is an absolute path, else $HOME/.cache/<folder>, made
// owner-only on first use. Absent when there is no home to put it in or it cannot be made.
class CacheDirectory {
public:
    static std::optional<std::filesystem::path> Prepare();
};

}  // namespace engine
