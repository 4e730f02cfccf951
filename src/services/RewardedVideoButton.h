#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

// Keeps a watch-a-video button honest: while no rewarded video can be offered it cannot be
// pressed, is dimmed and says so; once one is ready its own label comes back. Whether the
// screen itself allows the button (its Button's interactable flag) is left to the screen.
class RewardedVideoButton : public engine::Component {
public:
    std::string unavailableText = "NO VIDEO RIGHT NOW";

    void Awake() override;
    void Update() override;

    // Whether the facade has a video to offer.
    static bool VideoAvailable();

private:
    void Apply(bool available);

    engine::Handle<engine::CanvasGroup> group_;
    engine::Handle<engine::Text> label_;
    std::string offerText_;
    bool applied_ = false;
    bool available_ = true;
};
