#pragma once

namespace engine {

// Fragment bodies (GLSL 330 core, GLES-3-friendly) of the widget shaders the sprite shader
// cannot do, in the form Shader2DRegistry takes: the renderer puts the version line and
// the inputs (vUV, vColor, vLocal, uTexture, uParams, fragColor) in front.
struct UIShaders {
    // Makes the widget shaders known to the renderer; harmless to repeat.
    static void RegisterAll();

    static constexpr const char* kRadialFillName = "UI/RadialFill";

    // uParams: x fill amount, y origin (0 bottom, 1 right, 2 top, 3 left), z clockwise.
    static constexpr const char* kRadialFillFragment = R"(
const float TAU = 6.28318530718;
void main() {
    vec2 p = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
    // Angle from the origin direction (bottom, right, top, left), growing the way the fill runs.
    float originAngle = (uParams.y - 1.0) * 0.25 * TAU;
    float a = atan(p.y, p.x) - originAngle;
    if (uParams.z > 0.5) a = -a;
    a = mod(a, TAU);
    if (a > uParams.x * TAU) discard;
    fragColor = texture(uTexture, vUV) * vColor;
}
)";
};

}  // namespace engine
