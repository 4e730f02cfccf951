/*
 * Keeps the shared Registry<Light> list in step with enabling and disabling; active() exposes it
 * without copying.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Registry.h"

namespace engine {

const std::vector<Light*>& Light::active() { return Registry<Light>::Items(); }

void Light::OnEnable() { Registry<Light>::Add(*this); }

void Light::OnDisable() { Registry<Light>::Remove(*this); }

}  // namespace engine
