/*
 * Runs the rating dialog from star click to thanks box. Opening it clears the rating, a star click
 * records and paints it, and submitting swaps the boxes and acts on the number kept in StarsRated.
 * The stored rating status decides whether the button that opens it is still offered.
 */
#include "services/handleRateUs.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/Constant.h"

using namespace engine;

namespace {
void Click() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}
}  // namespace

void handleRateUs::ApplyStoredRating(Button* rateUsButton) {
    if (rateUsButton && PrefStore::Instance().GetInt(Constant::RateUs, 0) == 1) Remove(*rateUsButton);
}

void handleRateUs::Remove(Button& rateUsButton) {
    // A star that can no longer be pressed would look broken: once rated, it goes.
    rateUsButton.interactable(false);
    rateUsButton.gameObject().SetActive(false);
}

void handleRateUs::Start() { ApplyStoredRating(RateUsButton.get()); }

void handleRateUs::OnEnable() {
    // Each opening starts from no stars, so a rating left from last time cannot be submitted by
    // mistake.
    StarsRated = 0;
    PaintStars(0);
    if (RateUsBox) RateUsBox->SetActive(true);
    if (ThanksBox) ThanksBox->SetActive(false);
}

void handleRateUs::PaintStars(int lit) {
    if (!Stars) return;
    // Bounded by the children present, so a row with fewer than five stars is painted as far as it
    // goes.
    const int count = std::min(kStars, Stars->transform().childCount());
    for (int i = 0; i < count; ++i)
        if (auto* image = Stars->transform().GetChild(i)->gameObject().GetComponent<Image>())
            image->sprite(i < lit ? ClickedStar : UnclickedStar);
}

void handleRateUs::starClicked(int index) {
    // Stars are numbered from 1, while PaintStars counts children from 0: index 3 lights children
    // 0, 1 and 2.
    if (index < 1 || index > kStars) {
        Log::Warning("handleRateUs: no star " + std::to_string(index) + "; ignored");
        return;
    }
    if (SubmitButton) SubmitButton->SetActive(true);
    StarsRated = index;
    PaintStars(index);
    Log::Info("SRRR:" + std::to_string(index));
}

void handleRateUs::RateUsSubmit() {
    Click();
    if (Button* star = RateUsButton.get()) Remove(*star);
    if (RateUsBox) RateUsBox->SetActive(false);
    if (ThanksBox) ThanksBox->SetActive(true);
    // The button goes after any rating, but three stars or fewer store nothing here.
    if (StarsRated > 3) {
        Constant::SetRateUsStatus(1);
        DeviceActions::OpenURL(Constant::StorePageUrl());
    }
}

void handleRateUs::NotNowClicked() {
    Click();
    if (RateUsDialog) RateUsDialog->SetActive(false);
}
