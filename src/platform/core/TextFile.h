#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A whole file read as text, byte for byte.
class TextFile {
public:
    // The file's content; absent when it cannot be opened.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace engine
