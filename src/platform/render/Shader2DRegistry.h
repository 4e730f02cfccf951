#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Named fragment shaders for screen quads (Quad2D::shader), e.g. "UI/ColorPicker".
// A registered source is a GLSL 330 / GLES 3 fragment shader with neither the #version
// line nor these declarations, which the renderer puts in front of it:
//     in vec2 vUV;              // the quad's texture coordinates (uvMin..uvMax)
//     in vec4 vColor;           // Quad2D::color
//     in vec2 vLocal;           // 0..1 across the quad, whatever the UVs
//     uniform sampler2D uTexture;   // Quad2D::texture (white when none)
//     uniform vec4 uParams;         // Quad2D::shaderParams
//     out vec4 fragColor;
// It defines `void main()` and writes fragColor. A name nobody registered draws with the sprite shader
// (logged once); a source that does not compile is logged and drawn the same way.
class Shader2DRegistry {
public:
    static void Register(std::string name, std::string fragmentSource);
    static bool Has(std::string_view name);
    // The source, or empty.
    static std::string Source(std::string_view name);
    // Bumped on every registration so the renderer rebuilds what changed.
    static int generation() { return generation_; }

private:
    static std::map<std::string, std::string, std::less<>>& Sources();
    static inline int generation_ = 0;
};

}  // namespace engine
