#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine::fuzz {

// Silences the log (a fuzzer feeds millions of bad inputs) and installs a fixed wall clock.
void Quiet();

// A private scratch folder for this fuzzer process, emptied on each call.
const std::filesystem::path& FreshFolder();

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

std::string_view Text(const std::uint8_t* data, std::size_t size);

// A broken promise is a crash the fuzzer reports with the input that caused it.
[[noreturn]] void Fail(const char* what);

}  // namespace engine::fuzz
