#pragma once

#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/render/Material.h"

namespace engine {

// Scene-wide look: ambient light, linear fog and the sky material. Scenes set these when
// they are built; Reset() puts the defaults back.
class RenderSettings {
public:
    static inline Vector4 ambientLight{0.42f, 0.45f, 0.52f, 1.f};
    static inline bool fog = false;
    static inline Vector4 fogColor{0.70f, 0.76f, 0.84f, 1.f};
    static inline float fogStartDistance = 40.f;
    static inline float fogEndDistance = 300.f;
    // Drawn behind everything by cameras that clear to the sky; null = the default sky.
    static inline std::shared_ptr<Material> skybox;

    static void Reset();
};

}  // namespace engine
