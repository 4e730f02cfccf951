/*
 * Supplies the GLSL text for lit meshes, the shadow pass, the sky, particles and 2D quads as
 * string constants. The vertex and fragment stages of a pair meet only through the names and types
 * of their out and in variables, so a renamed varying must change in both strings. Vertex
 * attributes are tied to fixed locations, which the vertex buffers have to match. The 2D fragment
 * shader is split into a shared header and a body, joined before compiling.
 */
#include "platform/render/BuiltinShaders.h"

namespace engine {

// The shader strings below begin with a line break, and ES requires the version directive on the
// very first line, so a version string has to be the start of the joined source. Its closing
// newline ends the directive.
const char* const BuiltinShaders::kVersion = "#version 330 core\n";
const char* const BuiltinShaders::kVersionEs =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

// With uProjScale above zero the largest component of the object-space normal picks the plane,
// with ties going to y, then x. An upward face at (4, 1, 6) with scale 0.5 takes xz and gets uv
// (2, 3). uUVST then scales by zw and shifts by xy in either case.
const char* const BuiltinShaders::kLitVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform mat3 uNormalMat;
uniform vec4 uUVST;
// > 0: the texture is laid on the mesh by its own metres (tiles per metre), seen from the
// axis the face turns to, so boxes of any size keep the same grain.
uniform float uProjScale;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vec2 uv = aUV;
    if (uProjScale > 0.0) {
        vec3 a = abs(aNormal);
        uv = (a.y >= a.x && a.y >= a.z ? aPos.xz : (a.x >= a.z ? aPos.zy : aPos.xy)) * uProjScale;
    }
    vUV = uv * uUVST.zw + uUVST.xy;
    vLight = uLightVP * world;
    gl_Position = uViewProj * world;
}
)";

const char* const BuiltinShaders::kLitFS = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vLight;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUnlit;
// The highlight's strength; the texture's alpha scales it (wet mud, polished paint).
uniform float uGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform sampler2DShadow uShadow;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float ShadowFactor(vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(n, -uLightDir)), 0.0006);
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadow, vec3(p.xy + vec2(x, y) * 0.5 * uShadowTexel, p.z - bias));
    return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
    vec4 base = uColor * vColor * texture(uTex, vUV);
    vec3 color;
    if (uUnlit != 0) {
        color = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float sky = n.y * 0.5 + 0.5;
        vec3 ambient = uAmbient * mix(0.65, 1.15, sky);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 view = normalize(uCamPos - vWorld);
        vec3 h = normalize(view - uLightDir);
        float spec = pow(max(dot(n, h), 0.0), 32.0) * uGloss * base.a * step(0.0001, diffuse);
        float shadow = ShadowFactor(n);
        vec3 light = ambient + uLightColor * (diffuse + spec) * shadow;
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPos[i].xyz - vWorld;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i].rgb * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
        }
        color = base.rgb * light;
    }
    if (uFog != 0) {
        float f = clamp((length(uCamPos - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// The depth compare in kLitFS lines up only if uViewProj here holds the same matrix that kLitVS
// receives as uLightVP.
const char* const BuiltinShaders::kShadowVS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";
// Depth is written by the rasteriser, so the colour is a constant. No precision is declared here;
// on ES the one in kVersionEs covers it.
const char* const BuiltinShaders::kShadowFS = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const BuiltinShaders::kSkyVS = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
// The unprojected point is used directly as a direction, so uInvViewProj must come from a view
// without translation. Each octave's turn multiplier must equal its period: at turn 0.99 the first
// reaches 24.75, between cell 24 and cell 25, which wraps to 0. uSunDir points towards the sun.
const char* const BuiltinShaders::kSkyFS = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uRotation;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
// Value noise that repeats every `period` cells along x, so clouds laid round the horizon
// meet themselves where the heading wraps instead of breaking along a line.
float WrappedNoise(vec2 p, float period) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float x0 = mod(i.x, period), x1 = mod(i.x + 1.0, period);
    return mix(mix(Hash(vec2(x0, i.y)), Hash(vec2(x1, i.y)), f.x),
               mix(Hash(vec2(x0, i.y + 1.0)), Hash(vec2(x1, i.y + 1.0)), f.x), f.y);
}
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w);
    float t = dir.y;
    vec3 color = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : mix(uHorizon, uGround, clamp(-t * 6.0, 0.0, 1.0));
    // Clouds turn with the sky's rotation (degrees about the vertical). The heading is taken
    // as turns (0..1) and each octave has a whole number of cells per turn.
    float turn = fract(atan(dir.z, dir.x) / 6.2831853 + uRotation / 360.0);
    float c = WrappedNoise(vec2(turn * 25.0, t * 14.0), 25.0) * 0.6 +
              WrappedNoise(vec2(turn * 58.0, t * 32.2), 58.0) * 0.3 +
              WrappedNoise(vec2(turn * 128.0, t * 71.4), 128.0) * 0.1;
    c = smoothstep(0.5, 0.8, c) * smoothstep(0.02, 0.12, t) * (1.0 - smoothstep(0.3, 0.6, t));
    // Clouds catch the light of the sky round them: white by day, grey-blue at night.
    color = mix(color, min(uHorizon * 1.6 + 0.08, vec3(1.0)), c * 0.75);
    float sun = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.18);
    fragColor = vec4(color, 1.0);
}
)";

// There is no model matrix, so quad corners must arrive already in world space.
const char* const BuiltinShaders::kParticleVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// Draws a soft disc without a texture: alpha is full up to 0.4 of the radius, half at 0.7 and zero
// from 1.0, which hides the quad's corners.
const char* const BuiltinShaders::kParticleFS = R"(
precision mediump float;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUV * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.4, 1.0, d)));
}
)";

// Positions are pixels from the top-left, so y is flipped: on an 800 by 600 screen, (200, 150)
// becomes (-0.5, 0.5).
const char* const BuiltinShaders::k2DVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// Has no main of its own; a body such as kSpriteFS must follow it.
const char* const BuiltinShaders::k2DHeader = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uParams;
out vec4 fragColor;
)";
const char* const BuiltinShaders::kSpriteFS = R"(
void main() { fragColor = texture(uTexture, vUV) * vColor; }
)";

}  // namespace engine
