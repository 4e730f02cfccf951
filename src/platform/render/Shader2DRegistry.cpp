/*
 * Keeps fragment shader sources in one process-wide map by name and raises a counter on each
 * registration, so a reader can tell that its compiled copies are out of date.
 */
#include "platform/render/Shader2DRegistry.h"

namespace engine {

std::map<std::string, std::string, std::less<>>& Shader2DRegistry::Sources() {
    // Built on first use, so a registration made during static initialisation finds the map ready.
    static std::map<std::string, std::string, std::less<>> sources;
    return sources;
}

void Shader2DRegistry::Register(std::string name, std::string fragmentSource) {
    Sources()[std::move(name)] = std::move(fragmentSource);
    ++generation_;
}

bool Shader2DRegistry::Has(std::string_view name) { return Sources().find(name) != Sources().end(); }

std::string Shader2DRegistry::Source(std::string_view name) {
    auto it = Sources().find(name);
    return it == Sources().end() ? std::string() : it->second;
}

}  // namespace engine
