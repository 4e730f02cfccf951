#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 rows (from the top) as a PNG file. False, with a log line, on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
