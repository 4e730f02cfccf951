#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Easing.h"
#include "platform/ui/RectTransform.h"

namespace Kestrel {

// Brings an interface element in when it is shown: an optional slide of its anchored
// position, a uniform scale and a fade of its canvas group, each on its own delay and all
// independent of the time scale (so a paused game still animates its dialogs).
class TweenManager : public engine::Component {
public:
    bool isPosition = true;
    bool isX = false;
    bool isY = true;
    float startX = 0.f;
    float endX = 0.f;
    float startY = 0.f;
    float endY = 0.f;
    float positionDelay = 0.f;
    bool isLoopable = false;
    bool playSound = false;
    bool playSoundOnStart = false;

    bool isScale = false;
    float startScale = 2.f;
    float endScale = 1.f;
    float delayDuration = 0.f;
    bool isScaleLoop = false;

    bool isFade = false;
    float startFadeVal = 1.f;
    float endFadeVal = 0.f;
    float fadeDelay = 0.f;
    bool isLoop = false;

    float duration = 1.f;
    engine::Ease ease = engine::Ease::Linear;

    void OnEnable() override;

private:
    engine::Handle<engine::RectTransform> rect;
};

}  // namespace Kestrel
