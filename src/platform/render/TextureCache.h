#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace engine {

// Drawn textures kept as files under a key, so a start-up does not draw them again. A file
// that is missing, short, of another format or made for another key reads as absent;
// writes go through a temporary file, so a killed program leaves the old file or the new.
class TextureCache {
public:
    explicit TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::shared_ptr<Texture> Load(const std::string& key) const;
    // False (nothing logged) when the folder cannot be written.
    bool Store(const std::string& key, const Texture& texture) const;

private:
    std::filesystem::path FileOf(const std::string& key) const;
    std::filesystem::path folder_;
};

}  // namespace engine
