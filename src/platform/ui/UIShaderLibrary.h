#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fragment sources of the named 2D shaders that widgets put on their quads. Whoever
// writes a shader registers it here; the renderer compiles what it finds by the quad's
// shader name. The built-in widget shaders are always present.
class UIShaderLibrary {
public:
    struct Entry {
        std::string name;
        std::string fragmentSource;
    };
    // Adds or replaces a shader.
    static void Register(std::string_view name, std::string_view fragmentSource);
    // Null when no shader of that name was registered.
    static const Entry* Find(std::string_view name);
    static const std::vector<Entry>& entries();
};

}  // namespace engine
