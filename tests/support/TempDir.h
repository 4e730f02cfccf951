/*
 * Gives tests a scratch directory that lives as long as its object, plus helpers to read and write
 * whole files as raw bytes.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/TextFile.h"

namespace engine::test {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kt-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string holds the real directory name
        // afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same directory a second time, while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A read that yields no value comes back as an empty string, just like an empty file.
inline std::string ReadBytes(const std::filesystem::path& file) { return engine::TextFile::Read(file).value_or(""); }

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::test
