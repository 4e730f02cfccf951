/*
 * Works out where widgets sit and converts points between local, canvas and screen space. layout()
 * climbs through the ancestors to a root canvas or the top of the hierarchy, and ChildLayout
 * resolves one level at a time on the way back. Nothing is cached, so each query repeats the climb
 * and sees the current values. Rectangles, corners and hit tests all derive from the resulting
 * Layout.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {

Vector2 RectTransform::Layout::ScreenToLocal(Vector2 px) const {
    // Undoes CanvasToScreen: at 2 pixels per unit and a height of 600, pixel (100, 500) is canvas
    // point (50, 50).
    const Vector2 c{px.x / pixelsPerUnit, (screenHeight - px.y) / pixelsPerUnit};
    // A zero scale counts as one to avoid dividing by zero; ScreenPointToLocalPoint rejects that
    // case before it gets here.
    const Vector2 s{scale.x == 0.f ? 1.f : scale.x, scale.y == 0.f ? 1.f : scale.y};
    return (c - origin) / s;
}

Vector4 RectTransform::Layout::canvasRect() const {
    const Vector4 r = localRect();
    const Vector2 a = LocalToCanvas({r.x, r.y});
    const Vector2 b = LocalToCanvas({r.x + r.z, r.y + r.w});
    // A negative scale swaps the two corners, so the minimum and absolute values keep the size
    // positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector4 RectTransform::Layout::screenRect() const {
    const Vector4 c = canvasRect();
    // The canvas rectangle's top edge becomes the screen y. A height of 50 from y 0, at 2 pixels
    // per unit on a 600 pixel screen, starts at 500.
    return {c.x * pixelsPerUnit, screenHeight - (c.y + c.w) * pixelsPerUnit, c.z * pixelsPerUnit, c.w * pixelsPerUnit};
}

bool RectTransform::Layout::ContainsScreenPoint(Vector2 px) const {
    const Vector4 r = screenRect();
    // All four edges count as inside, so two touching rectangles both contain a point on their
    // shared edge.
    return px.x >= r.x && px.x <= r.x + r.z && px.y >= r.y && px.y <= r.y + r.w;
}

void RectTransform::Stretch(Vector2 offsetMin, Vector2 offsetMax) {
    anchorMin_ = Vector2(0.f);
    anchorMax_ = Vector2(1.f);
    // With stretched anchors the size delta is the sum of the insets and the anchored
    // position their pivot-weighted middle.
    sizeDelta_ = offsetMax - offsetMin;
    // This uses the pivot of the moment, so set the pivot first. Offsets (10, 10) and (-10, -10)
    // with a centred pivot give a size delta of -20 and a position of 0 on both axes.
    anchoredPosition_ = offsetMin + sizeDelta_ * pivot_;
}

RectTransform::Layout RectTransform::ChildLayout(const Layout& parent, const RectTransform& child) {
    Layout out;
    out.pixelsPerUnit = parent.pixelsPerUnit;
    out.screenHeight = parent.screenHeight;
    out.pivot = child.pivot_;
    const Vector4 pr = parent.localRect();
    const Vector2 pmin{pr.x, pr.y};
    const Vector2 psize{pr.z, pr.w};
    const Vector2 boxMin = pmin + child.anchorMin_ * psize;
    const Vector2 boxMax = pmin + child.anchorMax_ * psize;
    // Anchors at 0.25 and 0.75 of a parent 400 wide span 200; a size delta of 100 makes the child
    // 300 wide.
    out.size = (boxMax - boxMin) + child.sizeDelta_;
    const Vector2 anchorRef = boxMin + (boxMax - boxMin) * child.pivot_;
    const Vector2 pivotInParent = anchorRef + child.anchoredPosition_;
    // Only the parent's scale moves the child's pivot; the child's own scale enters below and
    // affects what lies around that pivot.
    out.origin = parent.LocalToCanvas(pivotInParent);
    const Vector3 s = child.transform().localScale();
    out.scale = parent.scale * Vector2(s.x, s.y);
    return out;
}

RectTransform::Layout RectTransform::layout() const {
    // A root canvas sets the frame for everything under it.
    if (Canvas* canvas = gameObject().GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->RootLayout();
    // Ancestors without a RectTransform are passed over, and the nearest one that has it acts as
    // the parent.
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (RectTransform* prt = p->GetComponent<RectTransform>()) return ChildLayout(prt->layout(), *this);
    }
    // A lone widget lays out against the whole screen at one pixel per unit.
    Layout screen = Canvas::ScreenLayout(1.f);
    return ChildLayout(screen, *this);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    const Layout l = layout();
    const Vector4 r = l.localRect();
    // Corners are named along the local axes, so a negative scale can put the bottom-left one on
    // the right.
    return {l.LocalToCanvas({r.x, r.y}), l.LocalToCanvas({r.x, r.y + r.w}), l.LocalToCanvas({r.x + r.z, r.y + r.w}),
            l.LocalToCanvas({r.x + r.z, r.y})};
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    const Layout l = layout();
    auto c = GetWorldCorners();
    for (auto& p : c) p = l.CanvasToScreen(p);
    return c;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 pixels, Vector2& local) const {
    const Layout l = layout();
    // On failure the output argument is left untouched.
    if (l.scale.x == 0.f || l.scale.y == 0.f) return false;
    local = l.ScreenToLocal(pixels);
    return true;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The climb does not stop at the first canvas, so the outermost one wins.
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine
