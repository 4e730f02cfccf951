#pragma once

#include <memory>

#include "platform/ui/UIMaterial.h"

// The "UI/ColorPicker" 2D shader: over the widget's largest centred square it draws the hue
// ring between "_HueCircleInner" and 0.5 and the saturation-value square of half-side
// "_SVSquareSize" for the hue in "_HSV", with rings marking the current colour.
//
// Quad packing (the renderer passes these to every named shader): uParams = (h, s, v,
// aspect ratio); vColor = (ring inner radius, square half-side, unused, opacity); vLocal
// runs 0..1 across the quad from its top-left corner. The source is the fragment body the
// renderer's 2D shader registry takes (no version line, no input declarations).
class ColorPickerShader {
public:
    static constexpr const char* kName = "UI/ColorPicker";
    static constexpr float kDefaultHueCircleInner = 0.4f;
    static constexpr float kDefaultSVSquareSize = 0.25f;

    // Makes the shader known to the renderer (done by CreateMaterial as well).
    static void Register();
    // A material for the picker, by default with the default ring and square sizes.
    static std::shared_ptr<engine::UIMaterial> CreateMaterial(float hueCircleInner = kDefaultHueCircleInner,
                                                              float svSquareSize = kDefaultSVSquareSize);

    static constexpr const char* kFragmentSource = R"(
const float TAU = 6.28318530718;

vec3 hsv2rgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

void main() {
    float aspect = max(uParams.w, 0.0001);
    // Relative position: the largest centred square spans -0.5..0.5, y up.
    vec2 p = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
    if (aspect >= 1.0) p.x *= aspect; else p.y /= aspect;
    float inner = vColor.r;
    float halfSide = vColor.g;
    float r = length(p);
    float aa = fwidth(r) * 1.5;
    vec4 col = vec4(0.0);

    float ring = smoothstep(inner - aa, inner, r) * (1.0 - smoothstep(0.5 - aa, 0.5, r));
    if (ring > 0.0) {
        float hue = fract(atan(p.y, p.x) / TAU + 1.0);
        col = vec4(hsv2rgb(vec3(hue, 1.0, 1.0)), ring);
        // Marker on the ring at the current hue.
        float a = uParams.x * TAU;
        vec2 m = vec2(cos(a), sin(a)) * (inner + 0.5) * 0.5;
        float d = length(p - m);
        float band = (0.5 - inner) * 0.35;
        col.rgb = mix(col.rgb, vec3(1.0), smoothstep(band + aa, band, d) * smoothstep(band * 0.6 - aa, band * 0.6, d));
    }
    if (abs(p.x) <= halfSide && abs(p.y) <= halfSide) {
        vec2 sv = (p + halfSide) / (2.0 * halfSide);
        col = vec4(hsv2rgb(vec3(uParams.x, sv.x, sv.y)), 1.0);
        vec2 m = vec2(uParams.y, uParams.z) * 2.0 * halfSide - halfSide;
        float d = length(p - m);
        float rad = halfSide * 0.08;
        col.rgb = mix(col.rgb, vec3(1.0), smoothstep(rad + aa, rad, d) * smoothstep(rad * 0.6 - aa, rad * 0.6, d));
    }
    fragColor = vec4(col.rgb, col.a * vColor.a);
}
)";
};
