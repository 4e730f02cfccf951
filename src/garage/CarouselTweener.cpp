/*
 * Slides a row of items through three stations in an endless loop. Enabling hides them and starts
 * Cycle, which at each step sends the current item right and brings in the next from the left.
 * SetPosition does the moving, and a finished left move calls it again for the middle, so Cycle
 * asks for the middle only once, for the first item.
 */
#include "garage/CarouselTweener.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void CarouselTweener::OnEnable() {
    current_ = -1;
    for (auto& item : carouselObjects)
        if (item) item->gameObject().SetActive(false);
    if (carouselObjects.empty()) return;
    if (!leftMostTransform || !middleTransform || !rightMostTransform) {
        Log::Warning("CarouselTweener: a station is missing; the carousel stays still");
        return;
    }
    StartRoutine(Cycle(), "CarouselTweener.Cycle");
}

Routine CarouselTweener::Cycle() {
    current_ = 0;
    if (RectTransform* first = carouselObjects[0].get()) SetPosition(Position::Middle, *first);
    while (true) {
        co_await WaitRealSeconds(kItemSeconds);
        if (RectTransform* item = carouselObjects[static_cast<std::size_t>(current_)].get())
            SetPosition(Position::Right, *item);
        // With 3 items, index 2 is followed by (2 + 1) % 3 = 0. OnEnable never starts the loop for
        // an empty list, which would divide by zero here.
        current_ = (current_ + 1) % static_cast<int>(carouselObjects.size());
        if (RectTransform* item = carouselObjects[static_cast<std::size_t>(current_)].get())
            SetPosition(Position::Left, *item);
    }
}

void CarouselTweener::SetPosition(Position position, RectTransform& rectTransform) {
    // The callbacks run after this call has returned, so they capture a handle they can test, not
    // the reference.
    const Handle<RectTransform> item = rectTransform;
    switch (position) {
        case Position::Right:
            if (!rightMostTransform) return;
            UiTweens::AnchorPos(rectTransform, rightMostTransform->anchoredPosition(), 0.5f).OnComplete([item] {
                if (item) item->gameObject().SetActive(false);
            });
            break;
        case Position::Middle:
            if (!middleTransform) return;
            rectTransform.gameObject().SetActive(true);
            UiTweens::AnchorPos(rectTransform, middleTransform->anchoredPosition(), 0.5f);
            break;
        case Position::Left:
            if (!leftMostTransform) return;
            // A carousel of one item sends the same item right and back in: the new slide wins.
            UiTweens::Kill(rectTransform);
            // At 0.01 s this is practically a jump to the start point; the visible slide is the
            // middle move that follows.
            UiTweens::AnchorPos(rectTransform, leftMostTransform->anchoredPosition(), 0.01f)
                .SetLink(gameObject())
                .OnComplete([this, item] {
                    if (item) SetPosition(Position::Middle, *item);
                });
            break;
    }
}
