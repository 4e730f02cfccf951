#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class RectTransform;
}

// Cycles a row of interface items through a left, middle, right slide: one item every 2 s.
class CarouselTweener : public engine::Component {
public:
    enum class Position { Left = 0, Middle = 1, Right = 2 };

    std::vector<engine::Handle<engine::RectTransform>> carouselObjects;
    engine::Handle<engine::RectTransform> leftMostTransform, middleTransform, rightMostTransform;

    static constexpr float kItemSeconds = 2.f;

    void OnEnable() override;
    void SetPosition(Position position, engine::RectTransform& rectTransform);

    // The item in the middle (or arriving there), -1 before the first.
    int currentItem() const { return current_; }

private:
    engine::Routine Cycle();
    int current_ = -1;
};
