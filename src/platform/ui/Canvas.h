#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// The root of a tree of widgets. A root canvas covers the whole screen; its scale follows
// the screen size against a reference resolution, matching width, height or between.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera that shows a ScreenSpaceCamera canvas; reported with pointer events.
    Handle<Component> worldCamera;
    // Higher orders paint later and take pointer events first.
    int sortingOrder = 0;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920.f, 1080.f};
    float matchWidthOrHeight = 0.5f;  // 0 = width, 1 = height
    float scaleFactor = 1.f;          // with ConstantPixelSize

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isRootCanvas() const;
    // Screen pixels per canvas unit.
    float pixelsPerUnit() const;
    RectTransform::Layout RootLayout() const;
    // The event camera of this canvas (empty for an overlay).
    Handle<Component> eventCamera() const;

    // A frame covering the screen at the given scale.
    static RectTransform::Layout ScreenLayout(float pixelsPerUnit);
};

}  // namespace engine
