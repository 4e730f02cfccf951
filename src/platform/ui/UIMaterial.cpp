/*
 * Turns names into lasting numbers and pointers, and stamps a material's shader name and
 * parameters onto a quad.
 */
#include "platform/ui/UIMaterial.h"

#include <memory>
#include <vector>

namespace engine {

// Identifiers are list positions counted from 1, so 0 is never returned.
int UIMaterial::PropertyToID(std::string_view name) {
    static std::vector<std::string> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i) + 1;
    names.emplace_back(name);
    return static_cast<int>(names.size());
}

const char* UIMaterial::InternShaderName(std::string_view name) {
    // Each string has its own allocation, so returned pointers survive growth of the vector.
    static std::vector<std::unique_ptr<std::string>> names;
    for (auto& n : names)
        if (*n == name) return n->c_str();
    names.push_back(std::make_unique<std::string>(name));
    return names.back()->c_str();
}

void UIMaterial::ApplyTo(Quad2D& quad) const {
    if (!shaderName_.empty()) quad.shader = InternShaderName(shaderName_);
    if (packQuad) packQuad(*this, quad);
}

}  // namespace engine
