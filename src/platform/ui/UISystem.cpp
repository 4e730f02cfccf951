/*
 * Paints canvas trees into a draw list, finds the graphics under a point, and feeds input to the
 * event system. Painting and raycasting share Walker, so both use the same layout, clipping and
 * group rules. BeforeGUI rebuilds the list, which the overlay source registered in the constructor
 * hands to the renderer. Both passes take their canvases from rootCanvases, which filters and
 * sorts the registered ones.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UIShaders.h"

namespace engine {

namespace {
// A negative width means no clipping. Rectangles that don't overlap must therefore give width 0:
// spans 0..10 and 20..30 yield -10, which unclamped would read as unclipped.
Vector4 IntersectClip(const Vector4& a, const Vector4& b) {
    if (a.z < 0.f) return b;
    if (b.z < 0.f) return a;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
bool InClip(const Vector4& clip, Vector2 p) {
    return clip.z < 0.f || (p.x >= clip.x && p.x <= clip.x + clip.z && p.y >= clip.y && p.y <= clip.y + clip.w);
}
}  // namespace

// One pass over a canvas tree: paints, or collects raycast targets, or both.
struct UISystem::Walker {
    DrawList2D* paint = nullptr;
    bool collect = false;
    Vector2 point{0.f};
    Handle<Component> camera;
    std::vector<RaycastHit>* hits = nullptr;  // in painting order; reversed by the caller

    // Visits an object before its children, and children in order, so later hits lie on top.
    // Alpha, blocks and clip are passed by value: changes reach the descendants but not the
    // siblings. An inactive object ends the walk for its whole subtree.
    void Walk(GameObject& go, const RectTransform::Layout& parent, bool root, float alpha, bool blocks, Vector4 clip) {
        if (!go.activeSelf()) return;
        RectTransform::Layout layout = parent;
        if (root) {
            if (auto* canvas = go.GetComponent<Canvas>()) layout = canvas->RootLayout();
        } else if (auto* rt = go.GetComponent<RectTransform>()) {
            layout = RectTransform::ChildLayout(parent, *rt);
        }
        go.ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!g.enabled()) return;
            // The reset comes before this group's own values are applied. Under a parent alpha of
            // 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores its parents.
            if (g.ignoreParentGroups) alpha = 1.f, blocks = true;
            alpha *= g.alpha();
            blocks = blocks && g.blocksRaycasts;
        });
        go.ForEachComponent<Graphic>([&](Graphic& graphic) {
            if (!graphic.isActiveAndEnabled()) return;
            if (paint) {
                Graphic::PaintContext ctx{paint, alpha, clip};
                graphic.Paint(layout, ctx);
            }
            if (collect && blocks && graphic.raycastTarget && InClip(clip, point) &&
                layout.ContainsScreenPoint(point) && graphic.HitTest(layout, point))
                hits->push_back({Handle<GameObject>(go), Handle<Graphic>(&graphic), camera});
        });
        // Applied after the object's own graphics, so a mask clips the children but not the object
        // that carries it.
        if (const auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled())
            clip = IntersectClip(clip, layout.screenRect());
        for (const auto& child : go.children()) Walk(*child, layout, false, alpha, blocks, clip);
    }
};

UISystem::UISystem() : events_(std::make_unique<EventSystem>(*this)) {
    UIShaders::RegisterAll();
    // The renderer draws this list after the 3D view; headless runs simply never ask.
    overlayId_ = Overlay2D::AddSource([this] { return &drawList_; });
}

UISystem::~UISystem() { Overlay2D::RemoveSource(overlayId_); }

// A size set by hand wins over the real screen. The fallback is at least 1 by 1, which keeps
// divisions by it valid.
Vector2 UISystem::screenSize() const {
    if (screenSize_.x > 0.f) return screenSize_;
    return {static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height()))};
}

// For callers without a UISystem at hand: asks the current engine's system, or the screen itself
// when there is none.
Vector2 UISystem::ScreenSize() {
    if (Engine* e = Engine::TryCurrent())
        if (auto* ui = e->FindSystem<UISystem>()) return ui->screenSize();
    return {static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height()))};
}

void UISystem::Update() {
    // Turns off keyboard navigation as well as pointers.
    if (!pollInput) return;
    // Every pointer's presses, moves and releases of the frame, in the order they happened.
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Kind::Down: events_->PointerDown(e.position, e.pointerId); break;
            case PointerEvent::Kind::Move: events_->PointerMove(e.position, e.pointerId); break;
            case PointerEvent::Kind::Up: events_->PointerUp(e.position, e.pointerId); break;
        }
    }
    if (!keyboardNavigation) return;
    // Directions have y pointing down, so Up is -1.
    if (Input::GetKeyDown(Key::Left)) events_->Navigate({-1.f, 0.f});
    if (Input::GetKeyDown(Key::Right)) events_->Navigate({1.f, 0.f});
    if (Input::GetKeyDown(Key::Up)) events_->Navigate({0.f, -1.f});
    if (Input::GetKeyDown(Key::Down)) events_->Navigate({0.f, 1.f});
    if (Input::GetKeyDown(Key::Enter)) events_->Submit();
}

void UISystem::screenSize(Vector2 size) {
    if (size.x < 1.f || size.y < 1.f) {
        Log::Warning("UISystem: ignoring screen size below one pixel");
        return;
    }
    screenSize_ = size;
}

void UISystem::RegisterCanvas(Canvas& canvas) {
    // Registering twice keeps the first place in the list, which decides the order among equals in
    // rootCanvases.
    for (auto& h : canvases_)
        if (h == &canvas) return;
    canvases_.emplace_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h == &canvas; });
}

std::vector<Canvas*> UISystem::rootCanvases() {
    // Dropping dead handles first makes the dereferences below valid.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
    std::vector<Canvas*> out;
    for (auto& h : canvases_)
        if (h->isActiveAndEnabled() && h->isRootCanvas()) out.push_back(h.get());
    // Lower orders come first and so are painted underneath. The sort is stable, so canvases with
    // equal order keep their registration order.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::PaintCanvases() {
    drawList_.Clear();
    Walker w;
    w.paint = &drawList_;
    // The walk starts fully opaque, with raycasts blocked and a width of -1, meaning no clip.
    for (Canvas* c : rootCanvases())
        w.Walk(c->gameObject(), c->RootLayout(), true, 1.f, true, Vector4(0.f, 0.f, -1.f, -1.f));
}

std::vector<UISystem::RaycastHit> UISystem::RaycastAll(Vector2 pixels) {
    std::vector<RaycastHit> hits;
    Walker w;
    w.collect = true;
    w.point = pixels;
    w.hits = &hits;
    for (Canvas* c : rootCanvases()) {
        // Set before each walk, since the walker copies it into every hit of that canvas.
        w.camera = c->eventCamera();
        w.Walk(c->gameObject(), c->RootLayout(), true, 1.f, true, Vector4(0.f, 0.f, -1.f, -1.f));
    }
    // Hits were gathered in painting order; reversed, the topmost graphic comes first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UISystem::BeforeGUI() {
    if (paint)
        PaintCanvases();
    else
        drawList_.Clear();
    GUI::BeginFrame();
}

}  // namespace engine
