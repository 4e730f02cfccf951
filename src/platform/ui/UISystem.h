#pragma once

#include <cstdint>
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
// draw list for the renderer, and owns the pointer event system. Runs headless as well; when
// no frame is drawn (Engine::framesDrawn) it paints nothing.
class UISystem final : public EngineSystem {
public:
    struct RaycastHit {
        Handle<GameObject> gameObject;
        Handle<Graphic> graphic;
        Handle<Component> camera;
    };

    UISystem();
    ~UISystem() override;
    int order() const override { return 100; }
    // Feeds the app's pointer (and, when asked, the navigation keys) to the event system.
    void Update() override;
    void BeforeGUI() override;

    // Read engine::Input each frame; tests that inject events directly may turn it off.
    bool pollInput = true;
    // Arrows move the button selection and Enter presses it (menus; off while driving).
    bool keyboardNavigation = false;

    // Screen size in pixels of the current engine's interface: the device's screen unless
    // set here.
    static Vector2 ScreenSize();
    Vector2 screenSize() const;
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
    Vector2 screenSize_{0.f, 0.f};  // zero: follow the device
    std::uint64_t overlayId_ = 0;
    DrawList2D drawList_;
    std::unique_ptr<EventSystem> events_;
};

}  // namespace engine
