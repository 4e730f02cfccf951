#pragma once

#include <memory>
#include <string_view>

#include "platform/core/MathTypes.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace engine {

// Immediate-mode drawing for OnGUI: textures and labels in screen rectangles (pixels from
// the top-left, y down), with a tint, a transform matrix (rotations about a pivot, scaling)
// and nested groups that offset and clip. Painted after the canvases into the same list.
// Positive angles here turn clockwise on screen (the quads' own angles count the other way).
class GUI {
public:
    // Resets colour, matrix and groups; the UI system calls it before each OnGUI pass.
    static void BeginFrame();

    static Vector4 color();
    static void color(const Vector4& c);

    // A 2D affine transform of screen points, as a 3x3 matrix.
    static glm::mat3 matrix();
    static void matrix(const glm::mat3& m);
    static void PushMatrix();
    static void PopMatrix();
    static void RotateAroundPivot(float degrees, Vector2 pivot);
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);

    // Groups offset what is drawn inside them and clip it to their rectangle.
    static void BeginGroup(const Vector4& rect);
    static void EndGroup();

    static void DrawTexture(const Vector4& rect, const std::shared_ptr<Texture>& texture);
    static void DrawTextureWithTexCoords(const Vector4& rect, const std::shared_ptr<Texture>& texture,
                                         const Vector4& texCoords);
    static void DrawRect(const Vector4& rect, const Vector4& color);
    static void Label(const Vector4& rect, std::string_view text, int fontSize = 14,
                      TextAnchor alignment = TextAnchor::UpperLeft);

    // The list being painted into (the current engine's UI list by default).
    static DrawList2D& list();

private:
    static void Emit(Quad2D q);
};

}  // namespace engine
