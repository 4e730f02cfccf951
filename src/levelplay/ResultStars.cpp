/*
 * Recolours the stars each time the dialog's object is enabled: with 2 earned, indices 0 and 1
 * turn white and the rest dim. Without a HUD none is lit.
 */
#include "levelplay/ResultStars.h"

#include "levelplay/GamePlayHud.h"
#include "platform/ui/Image.h"
#include "progress/Constant.h"

void ResultStars::OnEnable() {
    const GamePlayHud* hud = GamePlayHud::Current();
    const int earned = hud ? GamePlayHud::StarsFor(Constant::modeID, hud->timeDuration) : 0;
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].get())
            star->color(static_cast<int>(i) < earned ? engine::Vector4(1.f)
                                                     : engine::Vector4(0.25f, 0.25f, 0.3f, 0.9f));
}
