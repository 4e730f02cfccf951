#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

// Procedural textures are drawn pixel by pixel; a screen that is built again (restart,
// next level) reuses the ones it drew before instead of drawing them anew.
class SpriteCache {
public:
    static std::shared_ptr<engine::Texture> Get(const std::string& key,
                                                const std::function<std::shared_ptr<engine::Texture>()>& draw);
    // A colour as part of a key.
    static std::string Key(const engine::Vector4& color);
};
