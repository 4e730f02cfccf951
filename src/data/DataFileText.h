#pragma once

#include <filesystem>
#include <string>

class JsonFieldReader;

// The text of a designer data file; one that cannot be read is the reader's first fault.
class DataFileText {
public:
    static std::string Read(const std::filesystem::path& file, JsonFieldReader& reader);
};
