#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

namespace engine {

// Writes a whole file so that a killed program leaves either the old file or the new one:
// into a temporary file beside it (the folder made when missing), then renamed over it.
class AtomicFile {
public:
    // False (nothing logged, no temporary left) when the folder or the file cannot be written.
    static bool Write(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write);
};

}  // namespace engine
