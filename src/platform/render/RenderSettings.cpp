/*
 * Restores the static scene look to the same values its in-class initializers start with.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    ambientLight = {0.42f, 0.45f, 0.52f, 1.f};
    fog = false;
    fogColor = {0.70f, 0.76f, 0.84f, 1.f};
    fogStartDistance = 40.f;
    fogEndDistance = 300.f;
    skybox.reset();
}

}  // namespace engine
