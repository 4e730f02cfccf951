/*
 * Shows the loading tips in turn from a coroutine started at each enable.
 */
#include "menu/loadingHandler.h"

#include "platform/ui/Text.h"

using namespace engine;

void loadingHandler::OnEnable() {
    // A finished rotation leaves i equal to the tip count, so the next enable restarts at 0.
    if (i >= static_cast<int>(LoadingTexts.size()) || i < 0) i = 0;
    StartRoutine(typeText(), "typeText");
}

Routine loadingHandler::typeText() {
    while (i < static_cast<int>(LoadingTexts.size())) {
        if (Text* bar = loadingTextBar.get()) bar->text(LoadingTexts[static_cast<size_t>(i)]);
        co_await WaitRealSeconds(2.f);
        ++i;
    }
}
