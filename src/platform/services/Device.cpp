/*
 * Reports the machine's memory in whole megabytes: a positive override wins, otherwise the first
 * detection is stored and reused by later calls.
 */
#include "platform/services/Device.h"

#include <SDL.h>

#include <charconv>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace engine {

int Device::systemMemorySize() {
    if (override_ > 0) return override_;
    // -1 means detection has not run yet, so a failed one, stored as 0, is not repeated.
    if (detected_ < 0) detected_ = DetectSystemMemory();
    return detected_;
}

void Device::systemMemoryOverride(int megabytes) { override_ = megabytes > 0 ? megabytes : 0; }

int Device::ParseMemInfo(std::string_view text) {
    const auto at = text.find("MemTotal:");
    if (at == std::string_view::npos) return 0;
    auto rest = text.substr(at + 9);
    const auto digits = rest.find_first_of("0123456789");
    if (digits == std::string_view::npos) return 0;
    rest = rest.substr(digits);
    long long kb = 0;
    if (std::from_chars(rest.data(), rest.data() + rest.size(), kb).ec != std::errc() || kb <= 0) return 0;
    // The figure is taken as kB: 16384000 gives 16000 MB, and a remainder is dropped.
    return static_cast<int>(kb / 1024);
}

int Device::DetectSystemMemory() {
    if (const std::optional<std::string> text = TextFile::Read("/proc/meminfo"))
        if (const int mb = ParseMemInfo(*text); mb > 0) return mb;
    const int sdl = SDL_GetSystemRAM();
    if (sdl > 0) return sdl;
    Log::Warning("Device: system memory size unknown; reporting 0 MB");
    return 0;
}

}  // namespace engine
