/*
 * Rotates promoted games on a banner and opens the shown game's page on a tap. Enabling starts
 * Rotate, which draws a random index for SetupCrossPromotion; that stores it in currentGame, from
 * which GenerateImpression takes the event and link. Disabling stops the rotation.
 */
#include "services/CrossPromotion.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/DeviceActions.h"
#include "platform/ui/Image.h"
#include "services/CustomAnalytics.h"

using namespace engine;

void CrossPromotion::OnEnable() {
    if (crossGames.empty()) {
        // An empty list shows no banner at all.
        gameObject().SetActive(false);
        return;
    }
    cpRoutine = StartRoutine(Rotate(), "CrossPromotion");
}

void CrossPromotion::OnDisable() { StopRoutine(cpRoutine); }

Routine CrossPromotion::Rotate() {
    for (;;) {
        // Draws are independent, so the same game can come up twice running.
        SetupCrossPromotion(Random::Range(0, static_cast<int>(crossGames.size())));
        co_await WaitRealSeconds(kPeriodSeconds);
    }
}

void CrossPromotion::SetupCrossPromotion(int currentCP) {
    if (currentCP < 0 || currentCP >= static_cast<int>(crossGames.size())) {
        Log::Warning("CrossPromotion: no promoted game " + std::to_string(currentCP) + " (there are " +
                     std::to_string(crossGames.size()) + "); refused");
        return;
    }
    currentGame = currentCP;
    if (imageComponent) {
        imageComponent->sprite(crossGames[static_cast<std::size_t>(currentCP)].sprite);
        imageComponent->SetNativeSize();
    }
}

void CrossPromotion::GenerateImpression() {
    // currentGame is -1 until the first setup, and the public list may have shrunk since; a tap
    // then does nothing.
    if (currentGame < 0 || currentGame >= static_cast<int>(crossGames.size())) return;
    const CrossGame& game = crossGames[static_cast<std::size_t>(currentGame)];
    CustomAnalytics::logDesignEvent(game.analytics);
    DeviceActions::OpenURL(game.gameLink);
}
