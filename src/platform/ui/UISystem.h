#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// Lays out and paints every canvas each frame, before the immediate-mode layer, into one
// draw list for the renderer, and owns the pointer event system. Runs headless as well.
class UISystem final : public EngineSystem {
public:
    struct RaycastHit {
        Handle<GameObject> gameObject;
        Handle<Graphic> graphic;
        Handle<Component> camera;
    };

    UISystem();
    int order() const override { return 100; }
    void BeforeGUI() override;

    // Screen size in pixels of the current engine's interface (1920 x 1080 until told).
    static Vector2 ScreenSize();
    Vector2 screenSize() const { return screenSize_; }
    void screenSize(Vector2 size);

    // This frame's quads: the canvases, then whatever OnGUI drew.
    DrawList2D& drawList() { return drawList_; }
    EventSystem& eventSystem() { return *events_; }

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Root canvases in painting order (sorting order, then first enabled first).
    std::vector<Canvas*> rootCanvases();

    // Clears the draw list and paints every canvas into it.
    void PaintCanvases();
    // Graphics under a screen point, topmost first, that take pointer events.
    std::vector<RaycastHit> RaycastAll(Vector2 pixels);

private:
    struct Walker;
    std::vector<Handle<Canvas>> canvases_;
    Vector2 screenSize_{1920.f, 1080.f};
    DrawList2D drawList_;
    std::unique_ptr<EventSystem> events_;
};

}  // namespace engine
