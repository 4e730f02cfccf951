/*
 * Keeps one program-wide table of shader sources, searched by exact name.
 */
#include "platform/ui/UIShaderLibrary.h"

#include "platform/ui/UIShaders.h"

namespace engine {

namespace {
// Being local to the function, the table is built on first use, even during static initialization.
std::vector<UIShaderLibrary::Entry>& Entries() {
    static std::vector<UIShaderLibrary::Entry> entries{{UIShaders::kRadialFillName, UIShaders::kRadialFillFragment}};
    return entries;
}
}  // namespace

void UIShaderLibrary::Register(std::string_view name, std::string_view source) {
    for (auto& e : Entries())
        if (e.name == name) {
            e.fragmentSource = std::string(source);
            return;
        }
    Entries().push_back({std::string(name), std::string(source)});
}

// The pointer leads into the vector, so registering a new name later may invalidate it.
const UIShaderLibrary::Entry* UIShaderLibrary::Find(std::string_view name) {
    for (const auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const std::vector<UIShaderLibrary::Entry>& UIShaderLibrary::entries() { return Entries(); }

}  // namespace engine
