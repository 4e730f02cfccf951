#include "content/SpriteCache.h"

#include <unordered_map>

std::shared_ptr<engine::Texture> SpriteCache::Get(const std::string& key,
                                                  const std::function<std::shared_ptr<engine::Texture>()>& draw) {
    static std::unordered_map<std::string, std::shared_ptr<engine::Texture>> cache;
    auto& slot = cache[key];
    if (!slot) slot = draw();
    return slot;
}
