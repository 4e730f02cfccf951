/*
 * Hands out one shared texture per string key, drawn at the first request; a draw that returns
 * null is tried again at the next one.
 */
#include "content/SpriteCache.h"

#include <unordered_map>

std::shared_ptr<engine::Texture> SpriteCache::Get(const std::string& key,
                                                  const std::function<std::shared_ptr<engine::Texture>()>& draw) {
    static std::unordered_map<std::string, std::shared_ptr<engine::Texture>> cache;
    auto& slot = cache[key];
    if (!slot) slot = draw();
    return slot;
}

std::string SpriteCache::Key(const engine::Vector4& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + "," + std::to_string(c.w);
}
