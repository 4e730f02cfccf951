/*
 * Registers the radial fill shader, leaving an entry already under its name untouched.
 */
#include "platform/ui/UIShaders.h"

#include "platform/render/Shader2DRegistry.h"

namespace engine {

void UIShaders::RegisterAll() {
    if (!Shader2DRegistry::Has(kRadialFillName)) Shader2DRegistry::Register(kRadialFillName, kRadialFillFragment);
}

}  // namespace engine
