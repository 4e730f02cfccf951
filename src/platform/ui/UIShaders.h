#pragma once

namespace engine {

// GLSL (330 core, GLES-3-friendly) for the widget shaders the sprite shader cannot do.
// The renderer draws a named quad with its own vertex stage: it passes the texture
// coordinate (0, 0 at the quad's top-left) as `vUV`, the quad colour as `vColor` and the
// quad's `shaderParams` as the uniform `uParams`; `uTexture` is the quad's texture.
struct UIShaders {
    static constexpr const char* kRadialFillName = "UI/RadialFill";

    // uParams: x fill amount, y origin (0 bottom, 1 right, 2 top, 3 left), z clockwise.
    static constexpr const char* kRadialFillFragment = R"(#version 330 core
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uParams;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
    vec2 p = vec2(vUV.x - 0.5, 0.5 - vUV.y);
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
