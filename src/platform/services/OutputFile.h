#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A file the player asks the program to write (a screenshot, a recording). It must never land
// on what the game keeps: a recording written over the store would wipe the progress.
class OutputFile {
public:
    // Why `output` may not be written, or empty when it may: it lies in the data directory
    // `dataDir` (through links too), or is one of the game's files there under another name.
    static std::string Refusal(const std::filesystem::path& output, const std::filesystem::path& dataDir);
};

}  // namespace engine
