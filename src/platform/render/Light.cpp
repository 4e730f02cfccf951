#include "platform/render/Light.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

const std::vector<Light*>& Light::active() { return Registry(); }

void Light::OnEnable() { Registry().push_back(this); }

void Light::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
