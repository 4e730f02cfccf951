#include <cstddef>
#include <cstdint>
#include <string>

#include "data/LevelFile.h"

// Any text, under any mode, is either a level or a refusal with a reason: never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 7;  // 6 is no mode at all
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    const auto level = LevelFile::Parse(text, "fuzz.json", mode, error);
    if (!level && error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    if (level && (level->waves.empty() || level->startCameras.size() < 3)) __builtin_trap();
    return 0;
}
