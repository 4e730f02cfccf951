#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Sprite.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

enum class FlipCardReward { LessMoney = 0, Money = 1, MoreMoney = 2 };

// One face-down card of the hourly bonus. A tap shakes it, turns it over on a random face
// and pays that face's coins; one card pays per showing of the dialog.
class FlipCard : public engine::Component {
public:
    float Delay = 0.f;
    engine::AudioClipPtr shakeClip, flipClip;
    std::vector<engine::Sprite> flippedSprite;
    // The faces' tints, by the same index (white when missing).
    std::vector<engine::Vector4> flippedColor;
    std::vector<int> rewardAmounts;
    engine::Handle<engine::Text> rewardText;
    FlipCardReward flipCardReward = FlipCardReward::LessMoney;
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Image> targetImage;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::AudioSource> audioSource;

    // The dialog closed after the payout, and the menu's coin read-out.
    engine::Handle<engine::GameObject> hourlyBonusDialog;
    engine::Handle<engine::Text> CoinsText;

    void OnEnable() override;
    void OnDisable() override;
    void Trigger();

    // The face index drawn for this card, or -1 before it is turned.
    int drawnFace() const { return face_; }
    bool paid() const { return paid_; }

private:
    void Turn();
    void Show(int face);
    engine::Routine Pay();
    static void DisableEveryCard();

    // One payout per showing of the dialog, whichever cards are tapped.
    static inline bool tappedThisShowing_ = false;
    int face_ = -1;
    bool paid_ = false;
    engine::Event<>::Id click_{};
    bool subscribed_ = false;
};
