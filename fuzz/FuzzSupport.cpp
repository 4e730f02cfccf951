/*
 * Gives fuzz targets a quiet, repeatable process: logging goes nowhere, the wall clock is fixed,
 * and one scratch folder is reused for all inputs. Targets call Quiet first, write their input
 * into FreshFolder, and report a broken rule through Fail.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/FakeWallClock.h"

namespace engine::fuzz {

void Quiet() {
    // The static initialiser runs once per process, however many inputs follow.
    static const bool once = [] {
        Log::SetSink([](LogLevel, const std::string&) {});
        WallClock::Install(std::make_unique<FakeWallClock>(*DateTime::FromParts(2026, 12, 23, 10, 0, 0), 0));
        return true;
    }();
    (void)once;
}

const std::filesystem::path& FreshFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kt-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp failed");
        return std::filesystem::path(pattern);
    }();
    // Built after folder and so destroyed before it, while the path is still valid. An abort skips
    // this, leaving the folder behind.
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    // Closing at the end of the function flushes the bytes before the caller opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    // A view, not a copy: it lasts only as long as the fuzzer's buffer.
    return {reinterpret_cast<const char*>(data), size};
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace engine::fuzz
