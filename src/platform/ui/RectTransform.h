#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

class Canvas;

// The rectangle of a widget, beside its Transform. Anchors and pivot are fractions of the
// parent's rectangle; anchored position and size delta are canvas units. Local space has
// its origin at the pivot, x to the right and y up; canvas space has its origin at the
// canvas's bottom-left corner. Screen pixels count from the top-left corner, y down.
// The Transform's local scale (x, y) scales the widget about its pivot.
class RectTransform final : public Component {
public:
    // Where a rectangle sits once laid out: canvas point = origin + local point * scale.
    struct Layout {
        Vector2 origin{0.f};
        Vector2 scale{1.f};
        Vector2 size{0.f};  // local units
        Vector2 pivot{0.5f};
        float pixelsPerUnit = 1.f;
        float screenHeight = 0.f;

        // Local rect (x, y, width, height), relative to the pivot.
        Vector4 localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
        Vector2 LocalToCanvas(Vector2 p) const { return origin + p * scale; }
        Vector2 CanvasToScreen(Vector2 c) const { return {c.x * pixelsPerUnit, screenHeight - c.y * pixelsPerUnit}; }
        Vector2 LocalToScreen(Vector2 p) const { return CanvasToScreen(LocalToCanvas(p)); }
        Vector2 ScreenToLocal(Vector2 px) const;
        // (x, y, width, height) in screen pixels, y from the top.
        Vector4 screenRect() const;
        Vector4 canvasRect() const;
        bool ContainsScreenPoint(Vector2 px) const;
    };

    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vector2 v) { anchorMax_ = v; }
    Vector2 pivot() const { return pivot_; }
    void pivot(Vector2 v) { pivot_ = v; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void anchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vector2 v) { sizeDelta_ = v; }

    // Shorthands for the common set-ups.
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min, anchorMax_ = max; }
    void Stretch(Vector2 offsetMin = Vector2(0.f), Vector2 offsetMax = Vector2(0.f));

    // Computed from the hierarchy at the moment of the call.
    Layout layout() const;
    Vector4 rect() const { return layout().localRect(); }
    Vector4 canvasRect() const { return layout().canvasRect(); }
    Vector4 screenRect() const { return layout().screenRect(); }
    // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The same corners in screen pixels.
    std::array<Vector2, 4> GetScreenCorners() const;
    bool ScreenPointToLocalPoint(Vector2 pixels, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 pixels) const { return layout().ContainsScreenPoint(pixels); }

    // The root canvas above (or on) this widget; null when there is none.
    Canvas* rootCanvas() const;

    // The layout of a child given its parent's.
    static Layout ChildLayout(const Layout& parent, const RectTransform& child);

private:
    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchoredPosition_{0.f};
    Vector2 sizeDelta_{100.f};
};

}  // namespace engine
