#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Sprite.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The five-star rating dialog: four or five stars lead to the store page and keep the
// rating button disabled from then on.
class handleRateUs : public engine::Component {
public:
    engine::Handle<engine::GameObject> Stars;
    engine::Sprite ClickedStar;
    engine::Sprite UnclickedStar;
    int StarsRated = 0;
    engine::Handle<engine::GameObject> RateUsBox;
    engine::Handle<engine::GameObject> ThanksBox;
    engine::Handle<engine::Button> RateUsButton;
    engine::Handle<engine::GameObject> NotNowButton;
    engine::Handle<engine::GameObject> SubmitButton;
    engine::Handle<engine::GameObject> RateUsDialog;

    static constexpr int kStars = 5;

    void Start() override;
    // Removes the rating button once the player has rated well. The dialog starts hidden,
    // so the screen applies this when it is built as well as when the dialog starts.
    static void ApplyStoredRating(engine::Button* rateUsButton);
    void OnEnable() override;
    void starClicked(int index);
    void RateUsSubmit();
    void NotNowClicked();

private:
    static void Remove(engine::Button& rateUsButton);
    void PaintStars(int lit);
};
