/*
 * Copies an opened file's stream buffer into a string.
 */
#include "platform/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> TextFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets failbit on `text` here; str() still returns an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
