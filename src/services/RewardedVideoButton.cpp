/*
 * Asks the ads facade every frame whether a video is ready and repaints the button when the answer
 * changes. Awake finds the group and label that Apply later writes to.
 */
#include "services/RewardedVideoButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

bool RewardedVideoButton::VideoAvailable() {
    const GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get();
    return ads && ads->RewardedVideoReady();
}

void RewardedVideoButton::Awake() {
    CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
    group_ = group ? group : &gameObject().AddComponent<CanvasGroup>();
    if (Text* label = gameObject().GetComponentInChildren<Text>(true)) {
        label_ = label;
        // Kept before the first Apply can overwrite the label, as this is the text that comes
        // back.
        offerText_ = label->text();
    }
}

void RewardedVideoButton::Update() { Apply(VideoAvailable()); }

void RewardedVideoButton::Apply(bool available) {
    // A video card on screen covers the button anyway: keep its label as it was.
    if (applied_ && available == available_) return;
    // Leaving before available_ changes makes the next frame ask again, so the dimming is put off,
    // not lost.
    if (!available && AdsSdk::Current().showing()) return;
    applied_ = true;
    available_ = available;
    if (CanvasGroup* group = group_.get()) {
        group->interactable = available;
        group->alpha(available ? 1.f : 0.55f);
    }
    if (Text* label = label_.get()) label->text(available ? offerText_ : unavailableText);
}
