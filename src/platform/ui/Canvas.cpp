/*
 * Registers itself with the UI system while enabled and works out the layout frame that its widget
 * tree starts from. The scale comes from pixelsPerUnit, ScreenLayout turns it into a frame in
 * canvas units, and RootLayout adjusts that frame to the canvas's own pivot.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UISystem.h"

namespace engine {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { Engine::Current().System<UISystem>().RegisterCanvas(*this); }

void Canvas::OnDisable() {
    // FindSystem can return null, and then there is no registration left to remove.
    if (auto* ui = Engine::Current().FindSystem<UISystem>()) ui->UnregisterCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::pixelsPerUnit() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
    const Vector2 screen = UISystem::ScreenSize();
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    // Blend in log space so that doubling one side and halving the other cancel out.
    const float logW = std::log2(screen.x / referenceResolution.x);
    // For a 3840 x 1080 screen against 1920 x 1080, logW is 1 and logH is 0, so an even match
    // gives 2^0.5, about 1.41.
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = math::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

RectTransform::Layout Canvas::ScreenLayout(float ppu) {
    const Vector2 screen = UISystem::ScreenSize();
    RectTransform::Layout l;
    l.pixelsPerUnit = ppu;
    l.screenHeight = screen.y;
    l.size = screen / ppu;
    l.pivot = Vector2(0.5f);
    l.origin = l.size * 0.5f;
    return l;
}

RectTransform::Layout Canvas::RootLayout() const {
    RectTransform::Layout l = ScreenLayout(pixelsPerUnit());
    if (auto* rt = GetComponent<RectTransform>()) {
        l.pivot = rt->pivot();
        // The origin is the pivot's position inside the frame, so it must move with the pivot for
        // the frame to keep covering the screen.
        l.origin = l.size * l.pivot;
    }
    return l;
}

Handle<Component> Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceCamera) return worldCamera;
    return {};
}

}  // namespace engine
