#pragma once

#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// Synthesised clips kept as files, so a start-up does not draw them again. A file that is
// missing, short, or of another format reads as absent; writes go through a temporary file,
// so a killed program leaves either the old file or the new one.
class ClipCache {
public:
    explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    AudioClipPtr Load(const std::string& name) const;
    // False (nothing logged) when the folder cannot be written.
    bool Store(const AudioClip& clip) const;

private:
    std::filesystem::path FileOf(const std::string& name) const { return folder_ / (name + ".clip"); }
    std::filesystem::path folder_;
};

}  // namespace engine
