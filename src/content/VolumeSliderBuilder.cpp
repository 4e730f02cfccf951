/*
 * Builds one settings row from MenuWidgets parts under the given panel and wires it to a
 * VolumeSlider on the bar. The slider is given its bus, its fill image and its readout text, while
 * two buttons step it down and up. The returned reference is to a component the bar's object
 * holds.
 */
#include "content/VolumeSliderBuilder.h"

#include "audio/VolumeSlider.h"
#include "content/MenuWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SpriteFactory.h"

using namespace engine;
using W = MenuWidgets;

VolumeSlider& VolumeSliderBuilder::Build(GameObject& panel, const char* name, float y, const char* caption,
                                         AudioBus bus) {
    W::Label(panel, caption, {0.5f, 0.5f}, {-265.f, y}, {360.f, 70.f}, caption, 34, TextAnchor::MiddleLeft);
    RectTransform& row = W::Box(panel, name, {0.5f, 0.5f}, {200.f, y}, {460.f, 90.f});
    RectTransform& bar = W::Box(row.gameObject(), "Bar", {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 56.f});
    W::Plate(bar, W::kInk);
    auto& slider = bar.gameObject().AddComponent<VolumeSlider>();
    slider.bus = bus;
    // The fill is 16 units smaller than the bar both ways (244 by 40 in 260 by 56), leaving a dark
    // rim.
    RectTransform& fillRt = W::Box(bar.gameObject(), "Fill", {0.5f, 0.5f}, {0.f, 0.f}, {244.f, 40.f});
    Image& fill = W::Picture(fillRt, SpriteFactory::WhitePixel(), W::kGreen);
    fill.type = Image::Type::Filled;
    fill.preserveAspect = false;
    fill.raycastTarget = false;
    slider.fill = fill;
    Text& readout = W::Label(bar.gameObject(), "Level", {0.5f, 0.5f}, {0.f, 0.f}, {260.f, 56.f}, "100%", 32);
    readout.raycastTarget = false;
    slider.readout = readout;
    // The button callbacks outlive this call, so they keep a handle and test it before each step.
    const Handle<VolumeSlider> handle = slider;
    W::TextButton(row.gameObject(), "Down", {0.5f, 0.5f}, {-185.f, 0.f}, {90.f, 90.f}, W::kPanelLight, "-", 56,
                  [handle] {
                      if (handle) handle->StepDown();
                  });
    W::TextButton(row.gameObject(), "Up", {0.5f, 0.5f}, {185.f, 0.f}, {90.f, 90.f}, W::kPanelLight, "+", 56, [handle] {
        if (handle) handle->StepUp();
    });
    return slider;
}
