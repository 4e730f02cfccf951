#pragma once

#include "platform/core/Component.h"

namespace engine {

// Clips everything below its widget to the widget's rectangle (scroll view viewports).
class RectMask2D final : public Component {};

}  // namespace engine
